#pragma once
// Files laid out by the sheet model as a user's file would be, and the symbol lists as short
// text: "time bar@0 rest@0:quarter chord@480:62/quarter bar@1920", where a chord lists its
// notes joined by "+", its first note's duration, "/tied" when that note is tied to the next
// chord, "/bass" on a bass staff and "/first" or "/member" in a beamed run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/viewer/notation/DisplayFixtures.h"
#include "tests/viewer/notation/MidiBytes.h"
#include "ui/ScriptedDialogService.h"
#include "viewer/layout/MusicNotes.h"
#include "viewer/symbols/BarSymbol.h"
#include "viewer/symbols/ClefSymbol.h"
#include "viewer/symbols/RestSymbol.h"
#include "viewer/symbols/TimeSigSymbol.h"

namespace layout_fixtures {

// A quarter and a 4/4 bar at division 480, in pulses.
inline constexpr int Q = 480;
inline constexpr int M = 4 * Q;

using display_fixtures::TNoteRow;
using midi_bytes::Bytes;
using midi_bytes::Track;
using Lyrics = std::vector<std::pair<int32_t, std::string>>;

// A note track on `channel` with lyrics at absolute times.
struct TTrackRows {
  std::vector<TNoteRow> notes;
  Lyrics lyrics = {};
};

// A format 1 file: a conductor chunk with the time signature (denominator as a power of two)
// and 500,000 microseconds per quarter note, then one chunk per track on channels 0, 1, ...
inline Bytes FileOf(uint16_t division, const std::vector<TTrackRows>& tracks, uint8_t numerator = 4,
                    uint8_t denominatorPower = 2) {
  Track conductor;
  conductor.TimeSig(0, numerator, denominatorPower).Tempo(0, 500000).End();
  std::vector<Track> chunks{conductor};
  for (size_t t = 0; t < tracks.size(); ++t)
    chunks.push_back(display_fixtures::TimedTrack(uint8_t(t), tracks[t].notes, tracks[t].lyrics));
  return midi_bytes::Smf(1, division, chunks);
}

// A chunk as Zentrillo exports a melodic or drum track: port, name, program and volume, then
// the notes (note offs before note ons at one time).
inline Track ExportTrack(const char* name, uint8_t channel, uint8_t program,
                         const std::vector<TNoteRow>& notes) {
  struct TEvent {
    int32_t time;
    bool on;
    uint8_t note;
  };
  std::vector<TEvent> events;
  for (const TNoteRow& n : notes) {
    events.push_back({n.start + n.duration, false, uint8_t(n.number)});
    events.push_back({n.start, true, uint8_t(n.number)});
  }
  std::stable_sort(events.begin(), events.end(), [](const TEvent& a, const TEvent& b) {
    return a.time != b.time ? a.time < b.time : !a.on && b.on;
  });
  Track track;
  track.Meta(0, 0x21, Bytes{0}).Name(name).Program(0, channel, program);
  track.Raw(0, {uint8_t(0xB0 | channel), 7, 100});
  int32_t now = 0;
  for (const TEvent& e : events) {
    const auto delta = uint32_t(e.time - now);
    now = e.time;
    if (e.on)
      track.On(delta, channel, e.note);
    else
      track.Off(delta, channel, e.note);
  }
  track.End();
  return track;
}

// Four melodic tracks and drums, two measures at division 96, shaped like a Zentrillo export:
// a melody of eighths, quarters and a half, a picked line of sixteenths, held three-note
// chords and a bass line.
inline Bytes ZentrilloFourTracksExport() {
  Track conductor;
  conductor.Meta(0, 0x21, Bytes{0}).Name("Song").TimeSig(0, 4, 2).Tempo(0, 500000).End();
  std::vector<TNoteRow> melody{{0, 48, 72},   {48, 48, 74},  {96, 48, 76},  {144, 48, 77},
                               {192, 96, 79}, {288, 96, 76}, {384, 96, 74}, {480, 48, 72},
                               {528, 48, 71}, {576, 192, 72}};
  std::vector<TNoteRow> pick;
  for (int32_t beat = 0; beat < 768; beat += 96)
    for (const int32_t step : {0, 4, 7, 4})
      pick.push_back({beat + int32_t(pick.size() % 4) * 24, 24, 60 + step});
  std::vector<TNoteRow> chords{{0, 384, 60},   {0, 384, 64},   {0, 384, 67},
                               {384, 384, 57}, {384, 384, 60}, {384, 384, 65}};
  std::vector<TNoteRow> bass{{0, 96, 36},   {96, 96, 43},   {192, 96, 36},
                             {288, 96, 43}, {384, 192, 41}, {576, 192, 36}};
  std::vector<TNoteRow> drums;
  for (int32_t t = 0; t < 768; t += 96) drums.push_back({t, 24, t % 192 ? 38 : 36});
  return midi_bytes::Smf(
      1, 96,
      {conductor, ExportTrack("Melody", 0, 0, melody), ExportTrack("Picked", 1, 24, pick),
       ExportTrack("Chords", 2, 48, chords), ExportTrack("Bass", 3, 33, bass),
       ExportTrack("Percussion", 9, 0, drums)});
}

inline const char* DurationWord(clefwarden::TNoteDuration dur) {
  using D = clefwarden::TNoteDuration;
  switch (dur) {
    case D::ThirtySecond:
      return "thirty-second";
    case D::Sixteenth:
      return "sixteenth";
    case D::Triplet:
      return "triplet";
    case D::Eighth:
      return "eighth";
    case D::DottedEighth:
      return "dotted-eighth";
    case D::Quarter:
      return "quarter";
    case D::DottedQuarter:
      return "dotted-quarter";
    case D::Half:
      return "half";
    case D::DottedHalf:
      return "dotted-half";
    case D::Whole:
      return "whole";
  }
  return "?";
}

inline std::string Token(const clefwarden::TMusicSymbol& symbol) {
  using namespace clefwarden;
  const std::string at = "@" + std::to_string(symbol.StartTime());
  if (dynamic_cast<const TTimeSigSymbol*>(&symbol)) return "time";
  if (dynamic_cast<const TBarSymbol*>(&symbol)) return "bar" + at;
  if (dynamic_cast<const TBlankSymbol*>(&symbol)) return "blank" + at;
  if (const auto* rest = dynamic_cast<const TRestSymbol*>(&symbol))
    return "rest" + at + ":" + DurationWord(rest->Duration());
  if (const auto* clef = dynamic_cast<const TClefSymbol*>(&symbol))
    return "clef" + at + ":" + (clef->ThisClef() == TClef::Bass ? "bass" : "treble") +
           (clef->IsSmall() ? "" : "/normal");
  if (const auto* chord = dynamic_cast<const TChordSymbol*>(&symbol)) {
    std::string text = "chord" + at + ":";
    for (size_t i = 0; i < chord->NoteData().size(); ++i)
      text += (i ? "+" : "") + std::to_string(chord->NoteData()[i].number);
    text += std::string("/") + DurationWord(chord->NoteData().front().duration);
    if (chord->NoteData().front().tied) text += "/tied";
    if (chord->Clef_() == TClef::Bass) text += "/bass";
    if (const TStem* stem = chord->Stem()) {
      if (stem->Pair()) text += "/first";
      if (stem->Receiver()) text += "/member";
    }
    return text;
  }
  return "symbol" + at;
}

template <class Symbols>
std::string Tokens(const Symbols& symbols, bool withBlanks) {
  std::string text;
  for (const auto& symbol : symbols) {
    if (!withBlanks && dynamic_cast<const clefwarden::TBlankSymbol*>(&*symbol)) continue;
    text += (text.empty() ? "" : " ") + Token(*symbol);
  }
  return text;
}

class LayoutFixture : public ::testing::Test {
 protected:
  // Lays out the file with its default options as changed by `adjust`. The previous file and
  // options stay alive until the sheet has the new ones: clearing still reads them.
  void Build(const Bytes& bytes,
             const std::function<void(clefwarden::TMidiOptions&)>& adjust = {}) {
    auto nextFile = std::make_unique<clefwarden::TMidiFile>(bytes, QStringLiteral("test.mid"));
    ASSERT_TRUE(nextFile->Valid());
    auto nextOptions = std::make_unique<clefwarden::TMidiOptions>(*nextFile);
    if (adjust) adjust(*nextOptions);
    sheet->BuildScoreSheet(nextFile.get(), nextOptions.get());
    file = std::move(nextFile);
    options = std::move(nextOptions);
    ASSERT_TRUE(sheet->HasLayout());
  }
  // A track's symbols, blanks left out unless asked for.
  std::string SymbolsOf(size_t track, bool withBlanks = false) const {
    return Tokens(sheet->Symbols().at(track), withBlanks);
  }
  std::string StaffSymbols(size_t staff) const {
    return Tokens(sheet->Staffs().at(staff)->Symbols(), true);
  }

  ui::ScriptedDialogService dialogs;
  // Declared before the sheet, which refers to them until it ends.
  std::unique_ptr<clefwarden::TMidiFile> file;
  std::unique_ptr<clefwarden::TMidiOptions> options;
  int paints = 0;
  std::vector<bool> titleChanges;  // one per paint
  int blanks = 0;
  std::unique_ptr<clefwarden::TMusicNotes> sheet = std::make_unique<clefwarden::TMusicNotes>(
      clefwarden::TSheetHooks{{},
                              {},
                              [this](bool title) {
                                ++paints;
                                titleChanges.push_back(title);
                              },
                              [this] { ++blanks; }});
};

}  // namespace layout_fixtures
