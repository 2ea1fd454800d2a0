// One row of two staffs built from a small fixture, drawn offscreen at both note sizes and
// compared with reviewed reference images: header with clef, key and time signature, bars,
// rests, chords with a beamed pair, measure numbers and lyrics.
#include <gtest/gtest.h>

#include "tests/viewer/symbols/ImageCompare.h"
#include "tests/viewer/symbols/StaffFixture.h"

namespace clefwarden {
namespace {

using namespace testing_images;

class StaffImageTest : public StaffFixture {
 protected:
  // G major, 4/4, three measures; the sheet's order: time signature, then a bar at the start
  // of every measure, and a closing bar.
  void BuildTreble() {
    Add<TTimeSigSymbol>(4, 4);
    Add<TBarSymbol>(0);
    AddChord(0, {{67, Quarter}, {71, Quarter}, {74, Quarter}});
    AddChord(Quarter, {{78, Quarter}});  // F sharp: in the key
    Add<TRestSymbol>(2 * Quarter, TNoteDuration::Quarter);
    eighths = {AddChord(3 * Quarter, {{69, Quarter / 2}}),
               AddChord(3 * Quarter + Quarter / 2, {{72, Quarter / 2}})};
    Add<TBarSymbol>(Measure);
    AddChord(Measure, {{77, 2 * Quarter}});  // F natural
    Add<TRestSymbol>(Measure + 2 * Quarter, TNoteDuration::Half);
    Add<TBarSymbol>(2 * Measure);
    Add<TRestSymbol>(2 * Measure, TNoteDuration::Whole);
    Add<TBarSymbol>(3 * Measure);
  }

  void BuildBass() {
    Add<TTimeSigSymbol>(4, 4);
    Add<TBarSymbol>(0);
    AddChord(0, {{43, 2 * Quarter}, {50, 2 * Quarter}}, TClef::Bass);
    AddChord(2 * Quarter, {{47, Quarter}}, TClef::Bass);
    Add<TRestSymbol>(3 * Quarter, TNoteDuration::Eighth);
    AddChord(3 * Quarter + Quarter / 2, {{50, Quarter / 2}}, TClef::Bass);
    Add<TBarSymbol>(Measure);
    AddChord(Measure, {{48, Measure}}, TClef::Bass);
    Add<TBarSymbol>(2 * Measure);
    Add<TRestSymbol>(2 * Measure, TNoteDuration::Quarter);
    AddChord(2 * Measure + Quarter, {{52, 3 * Quarter}}, TClef::Bass);
    Add<TBarSymbol>(3 * Measure);
  }

  void BuildRow(bool large) {
    vars->SetNoteSize(large);
    key = std::make_unique<TKeySignature>(1, 0);
    options.scrollVert = true;
    options.showMeasures = true;

    BuildTreble();
    treble = MakeStaff(0, 2);
    // Beams come after the staffs, with the widths the staff has justified.
    EXPECT_TRUE(TChordSymbol::CanCreateBeam(eighths, time, true));
    TChordSymbol::CreateBeam(eighths, eighths[0]->Width());
    lyrics.push_back(std::make_unique<TLyricSymbol>(0, QStringLiteral("Sing")));
    lyrics.push_back(std::make_unique<TLyricSymbol>(Quarter, QStringLiteral("a")));
    lyrics.push_back(std::make_unique<TLyricSymbol>(3 * Quarter, QStringLiteral("hap-")));
    lyrics.push_back(
        std::make_unique<TLyricSymbol>(3 * Quarter + Quarter / 2, QStringLiteral("py")));
    lyrics.push_back(std::make_unique<TLyricSymbol>(Measure, QStringLiteral("song")));
    treble->SetEndTime(3 * Measure);
    treble->AddLyrics(&lyrics);
    treble->CalculateHeight(false);

    trebleSymbols = std::move(symbols);
    symbols.clear();
    BuildBass();
    bass = MakeStaff(1, 2);
  }

  QImage RenderRow(bool large) {
    BuildRow(large);
    const int height = treble->Height() + bass->Height();
    constexpr double Zoom = 2;
    return Render(PW, height, Zoom, [&](TGraphics& g, TPen& pen) {
      treble->Draw(g, QRectF(0, 0, PW, treble->Height()), pen);
      g.TranslateTransform(0, treble->Height());
      bass->Draw(g, QRectF(0, 0, PW, bass->Height()), pen);
      g.TranslateTransform(0, -treble->Height());
    });
  }

  std::vector<TChordSymbol*> eighths;
  TSymbolList trebleSymbols;
  std::unique_ptr<TStaff> treble;
  std::unique_ptr<TStaff> bass;
};

TEST_F(StaffImageTest, RowOfTwoStaffsWithNormalNotes) {
  EXPECT_TRUE(MatchesReference(RenderRow(false), "staff-row-normal.png", 0.001));
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(StaffImageTest, RowOfTwoStaffsWithLargeNotes) {
  EXPECT_TRUE(MatchesReference(RenderRow(true), "staff-row-large.png", 0.001));
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A click where a symbol is drawn (its right part, where chords stand) gives its time.
TEST_F(StaffImageTest, ClicksAlongTheStaffGiveTheTimesOfItsSymbols) {
  BuildRow(false);
  for (const TStaff* staff : {treble.get(), bass.get()}) {
    const std::vector<TMusicSymbol*>& row = staff->Symbols();
    for (int i = 0; i < int(row.size()); ++i) {
      const int x = staff->GetSymbolPosX(i) + row[size_t(i)]->Width() - 2;
      int index = -1;
      EXPECT_EQ(staff->PulseTimeForPoint(QPoint(x, 20), index), row[size_t(i)]->StartTime()) << i;
      EXPECT_EQ(index, i);
    }
    EXPECT_EQ(staff->PulseTimeForPoint(QPoint(PW - 10, 20)), 3 * Measure);
  }
}

}  // namespace
}  // namespace clefwarden
