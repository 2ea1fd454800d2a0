// Display copies of whole files: the default options, ChangeMidiNotes with its steps in
// order, the measure-length guesses, and a property over random files.
#include <gtest/gtest.h>
#include <random>
#include <tuple>

#include "tests/viewer/notation/DisplayFixtures.h"
#include "viewer/notation/MidiFile.h"
#include "viewer/notation/MidiOptions.h"

namespace {

using clefwarden::TMidiEvent;
using clefwarden::TMidiFile;
using clefwarden::TMidiNote;
using clefwarden::TMidiOptions;
using clefwarden::TMidiTrack;
using display_fixtures::NotesTexts;
using display_fixtures::TimedTrack;
using display_fixtures::TNoteRow;
using midi_bytes::Bytes;
using midi_bytes::Track;
using Strings = std::vector<std::string>;

TMidiFile Read(const Bytes& bytes, const QString& title = QStringLiteral("test.mid")) {
  return TMidiFile(std::span<const uint8_t>(bytes), title);
}

// The time signature is fixed at 4/4, the 2 being a power of two. tempo is in microseconds per
// quarter, and the tests below turn milliseconds into pulses with it.
Track Conductor(uint32_t tempo = 500000) {
  Track t;
  t.TimeSig(0, 4, 2).Tempo(0, tempo).End();
  return t;
}

// One track at 480 pulses: C4 D4 E4 F4 G4 in quarters.
Bytes FiveQuarters() {
  return midi_bytes::Smf(
      1, 480,
      {Conductor(),
       TimedTrack(
           0, {{0, 480, 60}, {480, 480, 62}, {960, 480, 64}, {1440, 480, 65}, {1920, 480, 67}})});
}

TEST(MidiOptions, DefaultsForAFileHideThePercussionTrack) {
  Track piano = TimedTrack(0, {{0, 96, 60}, {800, 96, 62}});
  Track drums = TimedTrack(9, {{0, 24, 36}});
  const TMidiFile file = Read(midi_bytes::Smf(1, 96, {Conductor(600000), piano, drums}),
                              QStringLiteral("/music/songs/song.mid"));
  ASSERT_TRUE(file.Valid());
  ASSERT_EQ(file.Tracks()[1].InstrumentName(), "Percussion");
  const TMidiOptions o(file);
  EXPECT_EQ(o.filename, "/music/songs/song.mid");
  EXPECT_EQ(o.title, "song.mid");
  EXPECT_EQ(o.tracks, (std::vector<bool>{true, false}));
  EXPECT_FALSE(o.twoStaffs);
  EXPECT_EQ(o.combineInterval, 40);
  EXPECT_TRUE(o.scrollVert);
  EXPECT_FALSE(o.largeNoteSize);
  EXPECT_EQ(o.showNoteLetters, 0);
  EXPECT_TRUE(o.showLyrics);
  EXPECT_FALSE(o.showMeasures);
  EXPECT_EQ(o.shifttime, 0);
  EXPECT_EQ(o.transpose, 0);
  EXPECT_EQ(o.key, -1);
  // time points into the file, so the file has to outlive any use of it through the options.
  EXPECT_EQ(o.time, &*file.Time());
  EXPECT_TRUE(o.colors.empty());
  EXPECT_EQ(o.shadeColor, 0xFFD2CDDCu);
  EXPECT_EQ(o.shade2Color, 0xFF5064FAu);
  EXPECT_EQ(o.mute, (std::vector<bool>{false, false}));
  EXPECT_EQ(o.tempo, 600000);
  EXPECT_EQ(o.pauseTime, 0);
  // Percussion gets 128, one past the MIDI program numbers 0 to 127.
  EXPECT_EQ(o.instruments, (std::vector<int32_t>{0, 128}));
  EXPECT_EQ(o.channels, (std::vector<int32_t>{0, 9}));
  EXPECT_TRUE(o.useDefaultInstruments);
  EXPECT_FALSE(o.playMeasuresInLoop);
  EXPECT_EQ(o.playMeasuresInLoopStart, 0);
  // A measure is 4 * 96 = 384 pulses, so the last start, 800, lies in measure 2 counted from 0,
  // and the loop range reaches the end of the file.
  EXPECT_EQ(o.playMeasuresInLoopEnd, 800 / 384);
  EXPECT_FALSE(o.showLyricsIntervalOnly);
  EXPECT_EQ(o.numMeasuresPerStaff, 0);
  EXPECT_FALSE(o.isLyricsEditing);

  // A file with one note track splits it by default, unlike the two-track file above. The
  // temporary file lives until the end of this expression, long enough for the read.
  EXPECT_TRUE(TMidiOptions(Read(FiveQuarters())).twoStaffs);
}

TEST(MidiOptions, TheEmptyOptionsAreAllZero) {
  const TMidiOptions o;
  EXPECT_TRUE(o.filename.isEmpty() && o.title.isEmpty() && o.tracks.empty() && o.colors.empty() &&
              o.mute.empty() && o.instruments.empty() && o.channels.empty());
  EXPECT_EQ(o.time, nullptr);
  EXPECT_FALSE(o.scrollVert || o.largeNoteSize || o.twoStaffs || o.showLyrics || o.showMeasures ||
               o.useDefaultInstruments || o.playMeasuresInLoop || o.showLyricsIntervalOnly ||
               o.isLyricsEditing);
  // Here key is 0 and not the -1 that a file's defaults use for no chosen key, so empty options
  // are no substitute for options made from a file.
  EXPECT_EQ(std::tie(o.showNoteLetters, o.shifttime, o.transpose, o.key, o.combineInterval, o.tempo,
                     o.pauseTime, o.playMeasuresInLoopStart, o.playMeasuresInLoopEnd,
                     o.numMeasuresPerStaff),
            std::make_tuple(0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(o.shadeColor | o.shade2Color, 0u);
}

TEST(ChangeMidiNotes, SplitsALoneMelodyOverTwoStaffs) {
  const TMidiFile file = Read(FiveQuarters());
  const std::vector<TMidiTrack> shown = file.ChangeMidiNotes(TMidiOptions(file));
  // One string per track, its notes as start+duration/number; the upper staff comes first and
  // holds all but middle C.
  EXPECT_EQ(NotesTexts(shown),
            (Strings{"480+480/62 960+480/64 1440+480/65 1920+480/67", "0+480/60"}));
}

TEST(ChangeMidiNotes, ShowsTheMelodyOfAnExportWithTheDrumsHidden) {
  const TMidiFile file = Read(display_fixtures::ZentrilloMelodyExport(true));
  const std::vector<TMidiTrack> shown = file.ChangeMidiNotes(TMidiOptions(file));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Number(), 1);
  EXPECT_EQ(NotesTexts(shown), (Strings{"0+96/60 96+96/62 192+96/64 288+96/65 384+96/67"}));
}

TEST(ChangeMidiNotes, CombinesStretchesShiftsAndTransposesInThatOrder) {
  const TMidiFile file = Read(
      midi_bytes::Smf(1, 480,
                      {Conductor(), TimedTrack(0, {{0, 100, 60}, {20, 100, 64}, {480, 100, 67}}),
                       TimedTrack(1, {{490, 30, 40}})}));
  TMidiOptions options(file);
  // Combining comes first, with 40 ms = 38 pulses: 20 moves to 0, and 490 to 480 although that
  // start belongs to the other track. Then the chord grows from 100 to 480, the distance to the
  // next start; at the end starts move by 10 and numbers by -12, so 480 ends as 490 and 67 as 55.
  options.shifttime = 10;
  options.transpose = -12;
  // 20 joins 0 and 490 of the other track joins 480; the chord is stretched to the quarter; the
  // last notes stay.
  EXPECT_EQ(NotesTexts(file.ChangeMidiNotes(options)),
            (Strings{"10+480/48 10+480/52 490+100/55", "490+30/28"}));

  // Stretching goes by the quarter of the options' time signature.
  const clefwarden::TTimeSignature shortQuarter(4, 4, 240, 500000);
  // The chord now stops at 240 though the next start is 480 away. Combining still goes by the
  // file's own time: 40 ms of the shorter quarter would be 19 pulses and leave 20 apart from 0.
  // options holds only a pointer, so shortQuarter has to outlive the call.
  options.time = &shortQuarter;
  options.tracks = {true, false};
  EXPECT_EQ(NotesTexts(file.ChangeMidiNotes(options)), (Strings{"10+240/48 10+240/52 490+100/55"}));
}

TEST(ChangeMidiNotes, ClipsToTheLyricsInterval) {
  const TMidiFile file = Read(midi_bytes::Smf(
      1, 480,
      {Conductor(), TimedTrack(0, {{0, 480, 60}, {480, 480, 62}, {960, 480, 64}, {1440, 480, 65}},
                               {{480, "one"}, {960, "two"}})}));
  TMidiOptions options(file);
  options.twoStaffs = false;
  options.showLyricsIntervalOnly = true;
  const std::vector<TMidiTrack> shown = file.ChangeMidiNotes(options);
  // Notes are chosen by their start, and both ends count: 480 and 960 stay, 0 and 1440 go. The
  // note at 960 keeps its full length past the last lyric.
  EXPECT_EQ(NotesTexts(shown), (Strings{"480+480/62 960+480/64"}));
  ASSERT_TRUE(shown[0].Lyrics());
  EXPECT_EQ(shown[0].Lyrics()->size(), 2u);
}

TEST(ChangeMidiNotes, ShowsNothingWithoutAChosenTrack) {
  const TMidiFile file = Read(FiveQuarters());
  TMidiOptions options(file);
  options.tracks = {false};
  EXPECT_TRUE(file.ChangeMidiNotes(options).empty());
  // Empty options have no track entries and a null time, so the result must be empty without
  // indexing the one or following the other.
  EXPECT_TRUE(file.ChangeMidiNotes(TMidiOptions()).empty());
  // Four bytes of a header are no complete MIDI file; options can still be made from it, and both
  // calls return nothing.
  const TMidiFile invalid = Read(Bytes{'M', 'T', 'h', 'd'});
  EXPECT_TRUE(invalid.ChangeMidiNotes(TMidiOptions(invalid)).empty());
  EXPECT_TRUE(invalid.GuessMeasureLength().empty());
}

TEST(GuessMeasureLength, OffersStartDistancesFromHalfASecondToFourSeconds) {
  // 480 pulses and 500,000 microseconds a quarter: a second is 960 pulses, 60 ms 57 pulses.
  std::vector<TNoteRow> everyQuarter;
  // Distances from 0 run up to 4800, but four seconds are 3840 pulses, so 4320 and 4800 are not
  // offered.
  for (int32_t t = 0; t <= 4800; t += 480) everyQuarter.push_back({t, 10, 60});
  EXPECT_EQ(Read(midi_bytes::Smf(1, 480, {Conductor(), TimedTrack(0, everyQuarter)}))
                .GuessMeasureLength(),
            (std::vector<int32_t>{480, 960, 1440, 1920, 2400, 2880, 3360, 3840}));

  // From the earliest first note (100): 340 is too near, 600 within 60 ms of 580, 1061 gives
  // 960 (multiples of 4), 4101 is too far and ends its track; the second track repeats 480.
  const TMidiFile file = Read(midi_bytes::Smf(1, 480,
                                              {Conductor(),
                                               TimedTrack(0, {{100, 10, 60},
                                                              {340, 10, 60},
                                                              {580, 10, 60},
                                                              {600, 10, 64},
                                                              {1061, 10, 60},
                                                              {4101, 10, 60},
                                                              {4400, 10, 60}}),
                                               TimedTrack(1, {{580, 10, 48}, {2020, 10, 48}})}));
  // 580 - 100 = 480, 1061 - 100 = 961 taken down to 960, and 2020 - 100 = 1920; the 480 found in
  // both tracks is listed once.
  EXPECT_EQ(file.GuessMeasureLength(), (std::vector<int32_t>{480, 960, 1920}));
  EXPECT_EQ(file.GuessMeasureLength(false), file.GuessMeasureLength());
}

TEST(GuessMeasureLength, WithLyricsOnlyCountsFromTheFirstLyricInTracksWithLyrics) {
  const TMidiFile file = Read(midi_bytes::Smf(
      1, 480,
      {Conductor(), TimedTrack(0, {{960, 10, 60}, {1440, 10, 60}, {1920, 10, 60}}, {{960, "la"}}),
       TimedTrack(1, {{3000, 10, 48}})}));
  // Both calls count from 960, where the first note and the first lyric coincide, so only the set
  // of tracks differs: 3000 - 960 = 2040 comes from the track without lyrics.
  EXPECT_EQ(file.GuessMeasureLength(true), (std::vector<int32_t>{480, 960}));
  EXPECT_EQ(file.GuessMeasureLength(), (std::vector<int32_t>{480, 960, 2040}));
}

// Everything of a track and of an event that a transform could change.
auto Fields(const TMidiEvent& e) {
  // std::tie makes a tuple of references, valid only while e lives. A field added to TMidiEvent
  // has to be listed here too, or changes to it go unnoticed.
  return std::tie(e.DeltaTime, e.StartTime, e.HasEventflag, e.EventFlag, e.Channel, e.Notenumber,
                  e.Velocity, e.Instrument, e.KeyPressure, e.ChanPressure, e.ControlNum,
                  e.ControlValue, e.PitchBend, e.Numerator, e.Denominator, e.Tempo, e.Metaevent,
                  e.Metalength, e.Value);
}

bool SameEvents(const std::vector<TMidiEvent>& a, const std::vector<TMidiEvent>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const TMidiEvent& x, const TMidiEvent& y) { return Fields(x) == Fields(y); });
}

bool SameTracks(const std::vector<TMidiTrack>& a, const std::vector<TMidiTrack>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(), [](const TMidiTrack& x, const TMidiTrack& y) {
        // Both sides must agree on having lyrics before either is dereferenced; two tracks without
        // lyrics count as equal there.
        return x.Number() == y.Number() && x.Instrument() == y.Instrument() &&
               x.Notes() == y.Notes() && x.Lyrics().has_value() == y.Lyrics().has_value() &&
               (!x.Lyrics() || SameEvents(*x.Lyrics(), *y.Lyrics()));
      });
}

Bytes RandomFile(std::mt19937& random, uint16_t division, uint32_t tempo) {
  auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<Track> chunks{Conductor(tempo)};
  const int count = draw(1, 4);
  for (int t = 0; t < count; ++t) {
    std::vector<TNoteRow> notes;
    std::vector<std::pair<int32_t, std::string>> lyrics;
    int32_t now = 0;
    for (int n = draw(1, 40); n > 0; --n) {
      // One time in four the start is repeated, which makes chords; otherwise it moves on by up to
      // two quarters. Lengths from 0 to three quarters then give empty notes and overlaps.
      now += draw(0, 3) == 0 ? 0 : draw(1, 2 * division);
      notes.push_back({now, draw(0, 3 * division), draw(20, 100)});
      if (draw(0, 2) == 0) lyrics.push_back({now + draw(0, 20), "la"});
    }
    chunks.push_back(TimedTrack(static_cast<uint8_t>(t == 3 ? 9 : t), notes, lyrics));
  }
  return midi_bytes::Smf(1, division, chunks);
}

TEST(ChangeMidiNotes, LeavesTheFileAsItIsAndNeverShortensANote) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    // The generator is seeded afresh in each round, so the seed printed on failure is enough to
    // repeat it. The order of draws matters too: a new draw put before others changes what the
    // later ones yield.
    std::mt19937 random(seed);
    auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const auto division = static_cast<uint16_t>(std::vector{96, 120, 480, 960}[draw(0, 3)]);
    const auto tempo = static_cast<uint32_t>(draw(300000, 1000000));
    const TMidiFile file = Read(RandomFile(random, division, tempo));
    ASSERT_TRUE(file.Valid()) << seed;

    TMidiOptions options(file);
    for (size_t i = 0; i < options.tracks.size(); ++i) options.tracks[i] = draw(0, 3) != 0;
    options.twoStaffs = draw(0, 1) == 1;
    options.showLyricsIntervalOnly = draw(0, 3) == 0;
    options.combineInterval = draw(0, 150);
    options.shifttime = draw(-500, 500);
    options.transpose = draw(-30, 30);

    // Copies, because a reference into file would be compared with itself and hide a change.
    const std::vector<TMidiTrack> tracksBefore = file.Tracks();
    const std::vector<std::vector<TMidiEvent>> eventsBefore = file.Events();
    const std::vector<TMidiTrack> shown = file.ChangeMidiNotes(options);
    EXPECT_TRUE(SameTracks(file.Tracks(), tracksBefore)) << seed;
    EXPECT_TRUE(std::equal(file.Events().begin(), file.Events().end(), eventsBefore.begin(),
                           eventsBefore.end(), SameEvents))
        << seed;

    // Splitting over two staffs moves notes between tracks, so they are pooled and searched
    // without regard to track.
    std::vector<TMidiNote> shownNotes;
    for (const TMidiTrack& t : shown)
      for (const TMidiNote& n : t.Notes()) {
        EXPECT_EQ(n.EndTime, n.StartTime + n.Duration) << seed;
        shownNotes.push_back(n);
      }
    // Every source note is shown, moved back by at most the combining interval, shifted and
    // transposed, and at least as long.
    const int64_t interval = int64_t{division} * options.combineInterval * 1000 / tempo;
    const int32_t from = options.showLyricsIntervalOnly ? file.LyricsStartTime() : 0;
    const int32_t to = options.showLyricsIntervalOnly ? file.LyricsEndTime() : INT32_MAX;
    size_t sources = 0;
    for (size_t i = 0; i < file.Tracks().size(); ++i) {
      if (!options.tracks[i]) continue;
      for (const TMidiNote& s : file.Tracks()[i].Notes()) {
        if (s.StartTime < from || s.StartTime > to) continue;
        ++sources;
        const bool found =
            std::any_of(shownNotes.begin(), shownNotes.end(), [&](const TMidiNote& d) {
              // The shift is taken off first, so that the remaining difference is what combining
              // did: 0 to interval pulses back.
              const int64_t start = int64_t{d.StartTime} - options.shifttime;
              // A number pushed below 0 is expected at 0, as 20 - 30 is, while 100 + 30 is
              // expected as 130, with no upper bound.
              return d.NoteNumber == std::max(0, s.NoteNumber + options.transpose) &&
                     start <= s.StartTime && start >= s.StartTime - interval &&
                     d.Duration >= s.Duration;
            });
        EXPECT_TRUE(found) << "seed " << seed << ": note " << s.StartTime << "+" << s.Duration
                           << "/" << s.NoteNumber;
      }
    }
    // Notes may fall together but none may be made up; with no source note left, nothing may be
    // shown.
    EXPECT_LE(shownNotes.size(), sources) << seed;
  }
}

}  // namespace
