#include <gtest/gtest.h>

#include <QSet>
#include <vector>

#include "song/NoteCells.h"

namespace {

using song::kAqua;
using song::kCadetBlue;
using song::kFuchsia;
using song::kLime;
using song::kSkyBlue;
using song::kTomato;
using song::kYellow;
using song::RowKind;

TEST(CellModel, NumbersNamesAndRowKinds) {
  struct Case {
    int n;
    const char* name;
    int track, box, step;
    RowKind kind;
  } cases[] = {
      {0, "a1", 1, 1, 1, RowKind::Melodic},        {32, "a33", 3, 1, 1, RowKind::Chord},
      {48, "a49", 4, 1, 1, RowKind::Melodic},      {63, "a64", 4, 1, 16, RowKind::Melodic},
      {64, "a65", 5, 1, 1, RowKind::Drum},         {191, "a192", 12, 1, 16, RowKind::Drum},
      {192, "b1", 1, 2, 1, RowKind::Melodic},      {1391, "h48", 3, 8, 16, RowKind::Chord},
      {1535, "h192", 12, 8, 16, RowKind::Drum},    {1536, "a65_", 5, 1, 1, RowKind::OffBeat},
      {1551, "a80_", 5, 1, 16, RowKind::OffBeat},  {1552, "a81_", 6, 1, 1, RowKind::OffBeat},
      {1599, "a128_", 8, 1, 16, RowKind::OffBeat}, {1600, "B65_", 5, 2, 1, RowKind::OffBeat},
      {2047, "h128_", 8, 8, 16, RowKind::OffBeat},
  };
  for (const Case& c : cases) {
    const song::CellPlace p = song::PlaceOf(c.n);
    EXPECT_EQ(song::CellName(c.n), c.name) << c.n;
    EXPECT_EQ(p.track, c.track) << c.n;
    EXPECT_EQ(p.box, c.box) << c.n;
    EXPECT_EQ(p.step, c.step) << c.n;
    EXPECT_EQ(song::RowKindOf(c.n), c.kind) << c.n;
  }
  EXPECT_EQ(song::HolderName(0), "a1_");
  EXPECT_EQ(song::HolderName(1407), "h64_");
  EXPECT_EQ(song::HolderName(64), "");
  EXPECT_EQ(song::HolderName(1536), "");
  EXPECT_EQ(song::CellName(2048), "");
}

TEST(CellModel, EveryNumberIsOneCellWithItsOwnName) {
  QSet<QString> names;
  int kinds[4] = {};
  for (int n = 0; n < song::kCellCount; ++n) {
    const song::CellPlace p = song::PlaceOf(n);
    EXPECT_EQ(p.offBeat ? song::OffBeatCellNr(p.track, p.box, p.step)
                        : song::MainCellNr(p.track, p.box, p.step),
              n);
    names.insert(song::CellName(n));
    ++kinds[static_cast<int>(song::RowKindOf(n))];
  }
  EXPECT_EQ(names.size(), song::kCellCount);
  EXPECT_EQ(kinds[static_cast<int>(RowKind::Melodic)], 384);
  EXPECT_EQ(kinds[static_cast<int>(RowKind::Chord)], 128);
  EXPECT_EQ(kinds[static_cast<int>(RowKind::Drum)], 1024);
  EXPECT_EQ(kinds[static_cast<int>(RowKind::OffBeat)], 512);
}

TEST(CellModel, NoteNames) {
  struct Case {
    int note;
    const char* name;
  } cases[] = {
      {12, "C0"}, {13, "C0# / D0b"}, {59, "B3"},         {60, "C4"}, {61, "C4# / D4b"}, {64, "E4"},
      {69, "A4"}, {127, "G9"},       {128, "G9# / A9b"}, {0, ""},    {11, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(song::NoteNames(c.note), c.name) << c.note;
  // Numbers a cell keeps but never plays say so.
  for (int note : {129, 255, -1, 100000})
    EXPECT_EQ(song::NoteNames(note),
              QStringLiteral("Note %1 (no MIDI note, not played)").arg(note));
}

TEST(CellModel, ClicksCycleTheColoursByRowKind) {
  struct Case {
    int cell;
    uint32_t start;
    std::vector<uint32_t> after;  // colour after each click
  } cases[] = {
      {0, kCadetBlue, {kYellow, kSkyBlue, kYellow, kSkyBlue}},    // melodic, empty
      {16, kLime, {kSkyBlue, kYellow, kSkyBlue, kYellow}},        // melodic, note
      {48, kFuchsia, {kYellow, kSkyBlue}},                        // melodic, pasted chord note
      {63, kAqua, {kYellow}},                                     // melodic, foreign colour
      {32, kCadetBlue, {kYellow, kSkyBlue, kYellow, kSkyBlue}},   // chord, empty
      {1391, kLime, {kFuchsia, kSkyBlue, kYellow, kSkyBlue}},     // chord, note
      {33, kAqua, {kAqua, kAqua}},                                // chord keeps foreign colours
      {34, kTomato, {kTomato}},                                   // (only a loaded file has these)
      {128, kCadetBlue, {kAqua, kSkyBlue, kAqua, kSkyBlue}},      // drum (track 9)
      {1535, kYellow, {kAqua}},                                   // drum, foreign colour
      {1600, kTomato, {kFuchsia, kSkyBlue, kFuchsia, kSkyBlue}},  // off-beat
      {2047, kCadetBlue, {kFuchsia}},                             // off-beat, foreign colour
  };
  for (const Case& c : cases) {
    uint32_t color = c.start;
    for (size_t i = 0; i < c.after.size(); ++i) {
      color = song::ToggledColor(song::RowKindOf(c.cell), color);
      EXPECT_EQ(color, c.after[i]) << song::CellName(c.cell).toStdString() << i;
    }
  }
}

TEST(CellModel, FreshCellsAreEmpty) {
  const song::TNoteCells cells;
  for (int n = 0; n < song::kCellCount; ++n) {
    EXPECT_EQ(cells.Color(n), n < 1536 ? 0xFF5F9EA0u : 0xFFFF6347u) << n;
    EXPECT_EQ(cells.NoteNumber(n), 0);
    EXPECT_EQ(cells.Key(n), 0);
    EXPECT_TRUE(cells.Hint(n).isEmpty());
  }
}

}  // namespace
