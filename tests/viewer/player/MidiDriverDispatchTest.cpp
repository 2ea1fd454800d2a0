// Dispatch passes run one by one with a clock the test sets: what each pass sends, in order,
// and what it reports. One tick of the fixtures is one millisecond. A file of one track is
// split by channel when it is read: its meta events make track 0, channel 1 track 1.
#include <gtest/gtest.h>

#include <functional>

#include "tests/viewer/player/PlayerHarness.h"

namespace {

using namespace player_test;
using smf::EndOfTrack;
using smf::Track;
using Lines = std::vector<std::string>;

// With velocity 0 the message is a note-on by its status but acts as a note-off, which some cases
// rely on.
QByteArray On(int key, int channel = 0, int velocity = 100) {
  return Msg({0x90 | channel, key, velocity});
}
QByteArray Off(int key, int channel = 0) {
  return Msg({0x80 | channel, key, 0});
}

// Controller 123 = 0x7B on all 16 channels in ascending order, as sent when a repeat jumps back.
const Lines kAllNotesOff = {"B0 7B 00", "B1 7B 00", "B2 7B 00", "B3 7B 00", "B4 7B 00", "B5 7B 00",
                            "B6 7B 00", "B7 7B 00", "B8 7B 00", "B9 7B 00", "BA 7B 00", "BB 7B 00",
                            "BC 7B 00", "BD 7B 00", "BE 7B 00", "BF 7B 00"};

// The first list is taken by value and added to, so the shared constant stays as it is.
Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One dispatch pass. The times count from the start and not from the step before, so they must
// rise within a case.
struct Step {
  int64_t at;                                // clock, ms after the start
  // May be null. A change made here already applies to the events of this pass: with the pitch set
  // to 0 before the pass at 200, a note-off of that pass meets the new pitch.
  std::function<void(TMidiDriver&)> before;  // run before the pass
  // Must match in full and in order; an empty list demands that the pass sends nothing.
  Lines sent;                                // what the pass sends
};

// A file, the settings made once it is loaded, and the passes over it. The steps of a case share
// one driver, so held notes, pitch and position carry over from step to step.
struct Case {
  const char* name;
  QByteArray file;
  std::function<void(TMidiDriver&)> setup;
  std::vector<Step> steps;
  // Left empty, it means that the reports are not checked at all. Otherwise the reports starting
  // with it must equal the list below, while other kinds are ignored.
  std::string reportPrefix = {};  // the reports checked after the last step
  Lines reports = {};
};

// The note cases rest on a memory of the key sent for each note. With pitch +2 key 60 goes out as
// 62 = 3E, and a second note-on at pitch +5 still uses 3E. The first note-off goes to 3E and frees
// the entry; the second finds none and takes the pitch of now, 65 = 41. Reports keep the key of
// the file, so they show 3C although 3E was sent.
const std::vector<Case>& Cases() {
  // In the repeat case the pass at 1930 is the first beyond 1920. It switches all notes off, sends
  // the volume from tick 500 again and puts the song at 960 from that moment on. The note at tick
  // 1000 is then 40 ms away and due at 1970, so the pass at 1969, at position 999, sends nothing.
  // The note-off at tick 2000 lies behind the section and is not reached.
  static const std::vector<Case> cases = {
      {"pitch +2 sends 60 as 62 and its note-off to 62 after the pitch went back to 0",
       MsFile({Track({{10, On(60)}, {90, Off(60)}, {0, EndOfTrack()}})}),
       [](TMidiDriver& d) { d.SetPitch(2); },
       {{20, nullptr, {"90 3E 64"}}, {200, [](TMidiDriver& d) { d.SetPitch(0); }, {"80 3E 00"}}},
       "event",
       {"event 1 90 3C 64", "event 1 80 3C 00"}},
      {"channel 10 is never transposed",
       MsFile({Track({{10, On(60, 9)}, {90, Off(60, 9)}, {0, EndOfTrack()}})}),
       [](TMidiDriver& d) { d.SetPitch(2); },
       {{20, nullptr, {"99 3C 64"}}, {200, nullptr, {"89 3C 00"}}}},
      {"a repeated note-on reuses the key sent; its note-off frees the one entry",
       MsFile({Track({{10, On(60)},
                      {10, On(60)},
                      {10, On(60, 0, 0)},
                      {10, On(60, 0, 0)},
                      {0, EndOfTrack()}})}),
       [](TMidiDriver& d) { d.SetPitch(2); },
       {{15, nullptr, {"90 3E 64"}},
        {25, [](TMidiDriver& d) { d.SetPitch(5); }, {"90 3E 64"}},
        {35, nullptr, {"90 3E 00"}},
        {45, nullptr, {"90 41 00"}}}},
      {"a muted track sends nothing, not even its note-offs",
       MsFile({Track({{10, On(60)}, {90, Off(60)}, {0, Msg({0xB0, 7, 64})}, {0, EndOfTrack()}}),
               Track({{10, On(64, 1)}, {190, Off(64, 1)}, {0, EndOfTrack()}})}),
       nullptr,
       {{20, nullptr, {"90 3C 64", "91 40 64"}},
        {300, [](TMidiDriver& d) { d.SetTrackActive(0, false); }, {"81 40 00"}}},
       "event",
       {"event 0 90 3C 64", "event 1 91 40 64", "event 1 81 40 00"}},
      {"a disabled channel gets controller 123 once and still its controllers",
       MsFile({Track({{10, On(60)},
                      {10, On(62)},
                      {10, Off(60)},
                      {10, Msg({0xB0, 7, 100})},
                      {10, On(64)},
                      {0, EndOfTrack()}})}),
       nullptr,
       {{15, nullptr, {"90 3C 64"}},
        {60,
         [](TMidiDriver& d) {
           // The pass at 60 covers ticks 16 to 60 with the first channel off. Its note-ons at 20
           // and 50 and the note-off at 30 are neither sent nor reported, and controller 123
           // silences the key still held. The volume at tick 40 goes through, so the channel is
           // set correctly if it is switched on again.
           TChannelState s;
           // All entries are set before one is cleared, so the other channels stay on.
           s.fill(true);
           s[0] = false;
           d.SetChannelState(s);
         },
         {"B0 7B 00", "B0 07 64"}}},
       "event",
       {"event 1 90 3C 64", "event 1 B0 07 64"}},
      {"the inhibit filter neither sends nor reports program changes, bank selects, resets",
       MsFile({Track({{10, Msg({0xC0, 5})},
                      {0, Msg({0xB0, 0, 1})},
                      {0, Msg({0xB0, 32, 0})},
                      {0, Msg({0xB0, 121, 0})},
                      {0, Msg({0xB0, 7, 100})},
                      {0, EndOfTrack()}})}),
       [](TMidiDriver& d) { d.SetForceInst(true); },
       {{20, nullptr, {"B0 07 64"}}},
       "event",
       {"event 1 B0 07 64"}},
      {"an event exactly at the position leaves with that pass, not a timer period later",
       MsFile({Track({{50, On(60)}, {50, EndOfTrack()}})}),
       nullptr,
       {{49, nullptr, {}}, {50, nullptr, {"90 3C 64"}}}},
      {"repeat 960..1920 switches notes off and goes on at 960 with controllers chased",
       MsFile({Track({{500, Msg({0xB0, 7, 80})},
                      {500, On(60)},
                      {900, On(64)},
                      {100, Off(60)},
                      {0, EndOfTrack()}})}),
       [](TMidiDriver& d) { d.SetRepeatSection(960, 1920); },
       {{999, nullptr, {"B0 07 50"}},
        {1901, nullptr, {"90 3C 64", "90 40 64"}},
        {1930, nullptr, Join(kAllNotesOff, {"B0 07 50"})},
        {1969, nullptr, {}},
        {1970, nullptr, {"90 3C 64"}}},
       "pos",
       {"pos 999 999", "pos 1901 1901", "pos 960 960", "pos 999 999", "pos 1000 1000"}},
      {"SetRepeatSection(100, 50) is ignored",
       MsFile({Track({{10, On(60)}, {190, Off(60)}, {0, EndOfTrack()}})}),
       [](TMidiDriver& d) { d.SetRepeatSection(100, 50); },
       {{150, nullptr, {"90 3C 64"}}, {250, nullptr, {"80 3C 00"}}}},
      {"note 120 with pitch +12 is neither sent nor remembered",
       MsFile({Track({{10, On(120)}, {10, Off(120)}, {10, On(60)}, {0, EndOfTrack()}})}),
       [](TMidiDriver& d) { d.SetPitch(12); },
       {{40, nullptr, {"90 48 64"}}},
       "event",
       {"event 1 90 3C 64"}},
      {"a data byte above 127 from the file is not sent",
       MsFile({Track({{10, Msg({0xB0, 7, 0x90})}, {0, On(60)}, {0, EndOfTrack()}})}),
       nullptr,
       {{20, nullptr, {"90 3C 64"}}}},
      {"system exclusive goes out as F0 and its bytes, an F7 event too",
       MsFile({Track({{10, Msg({0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7})},
                      {10, Msg({0xF7, 3, 0x41, 0x42, 0xF7})},
                      {0, EndOfTrack()}})}),
       nullptr,
       {{30, nullptr, {"F0 7E 7F 09 01 F7", "F0 41 42 F7"}}},
       "event",
       {"event 0 F0 00 00", "event 0 F7 00 00"}},
      {"system exclusive is skipped on request and still reported",
       MsFile({Track({{10, Msg({0xF0, 3, 0x41, 0x42, 0xF7})}, {0, On(60)}, {0, EndOfTrack()}})}),
       [](TMidiDriver& d) { d.SkipExclusiveMsg(true); },
       {{20, nullptr, {"90 3C 64"}}},
       "event",
       {"event 0 F0 00 00", "event 1 90 3C 64"}},
      {"a song whose tracks lack end-of-track events ends 300 ms after its duration",
       MsFile({Track({{0, On(60)}, {1000, Off(60)}})}),
       nullptr,
       {{1300, nullptr, {"90 3C 64", "80 3C 00"}}, {1301, nullptr, {}}},
       "end",
       {"end 0 1"}},
      {"end-of-track events end the tracks and, on the last, the song",
       MsFile({Track({{10, On(60)}, {90, EndOfTrack()}}),
               Track({{10, Off(60)}, {190, EndOfTrack()}})}),
       nullptr,
       {{150, nullptr, {"90 3C 64", "80 3C 00"}}, {250, nullptr, {}}},
       "end",
       {"end 0 0", "end 1 1"}},
  };
  // In the "end" reports the first number is the track and the second is 1 when the song ends with
  // it. Without end-of-track events the song lasts 1000 ms plus 300, so the pass at 1301 is the
  // first beyond its end. With them, track 0 ends at tick 100 and reports 0, and track 1 ends at
  // tick 200 and reports 1.
  return cases;
}

TEST(MidiDriverDispatchTest, CasesOfTheChannelRulesAndThePass) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A fresh driver and clock for each case, so that no pitch, filter or held note is carried
    // into the next.
    Harness h;
    ASSERT_TRUE(h.Load(c.file));
    if (c.setup) c.setup(*h.driver);
    for (const Step& step : c.steps) {
      SCOPED_TRACE("pass at " + std::to_string(step.at));
      if (step.before) step.before(*h.driver);
      EXPECT_EQ(h.PassAt(step.at), step.sent);
    }
    // Posted reports wait in the event queue and reach the window here, after the last pass, so
    // the list covers all steps together.
    h.Deliver();
    if (!c.reportPrefix.empty()) {
      EXPECT_EQ(h.window.Lines(c.reportPrefix), c.reports);
    }
  }
}

TEST(MidiDriverDispatchTest, TheEndOfTheSongSuspendsDispatch) {
  Harness h;
  ASSERT_TRUE(h.Load(MsFile({Track({{0, On(60)}, {1000, Off(60)}})})));
  // One pass may jump over the whole song; 1301 lies just beyond the duration of 1000 ms plus the
  // 300 ms that follow it.
  h.PassAt(1301);
  EXPECT_TRUE(h.driver->Suspend());
}

// Each pass adds the clock time since the pass before, multiplied by the speed, to the song time.
// A new speed therefore counts from the last pass on and does not rescale what has been played:
// 100 + 50 x 2 is 200, where rescaling all 150 ms would give 300.
TEST(MidiDriverDispatchTest, SongTimeFollowsTheSpeedFromTheNextPassWithoutAJump) {
  Harness h;
  // The one note event lies at 10000, far behind the passes, so the song cannot end during the
  // test.
  ASSERT_TRUE(h.Load(MsFile({Track({{10000, Off(60)}, {0, EndOfTrack()}})})));
  h.PassAt(100);
  h.driver->SetSpeed(2.0);
  h.PassAt(150);  // 100 + 50 x 2
  h.driver->SetSpeed(0.5);
  h.PassAt(153);  // 200 + round(1.5) = 202, an exact half rounds to even
  h.PassAt(154);  // + round(0.5) = 202
  h.PassAt(155);  // + round(0.5) = 202
  // Each pass is rounded by itself and the remainder is not carried on, so the 5 ms since 150 add
  // 2 + 0 + 0 at half speed.
  EXPECT_EQ(h.driver->CurrentTime(), 202u);
  h.Deliver();
  EXPECT_EQ(h.window.Lines("pos"),
            (Lines{"pos 100 100", "pos 200 200", "pos 202 202", "pos 202 202", "pos 202 202"}));
}

TEST(MidiDriverDispatchTest, SettingThePositionChasesControllersTempoAndLyricsButNoNotes) {
  // The position set, tick 100, lies between the two volumes: 64 at tick 10 and 32 at tick 130.
  // Program change, volume, note, tempo (tick 20) and lyric (tick 30) belong to the past, and all
  // but the note are caught up on.
  const QByteArray file = MsFile({Track({{10, Msg({0xC0, 5})},
                                         {0, Msg({0xB0, 7, 64})},
                                         {0, On(60)},
                                         {10, smf::Tempo(400000)},
                                         {10, smf::Text(5, "la")},
                                         {100, Msg({0xB0, 7, 32})},
                                         {0, EndOfTrack()}})});
  // Tick 100 lies at 84 ms: 20 ticks at 500000, then 80 at 400000 us per quarter.
  for (const bool inhibit : {false, true})
    for (const bool byTime : {false, true}) {
      SCOPED_TRACE(inhibit ? "inhibit filter on" : "inhibit filter off");
      SCOPED_TRACE(byTime ? "SetCurrentTime(84)" : "SetCurrentPos(100)");
      Harness h;
      ASSERT_TRUE(h.Load(file));
      h.driver->SetForceInst(inhibit);
      // Drops earlier reports, so the list below holds those of the jump alone.
      h.window.Clear();
      if (byTime)
        h.driver->SetCurrentTime(84);
      else
        h.driver->SetCurrentPos(100);
      // The messages go out during the call, with no pass and no queue delivery needed. The filter
      // holds back the program change but not the volume, 64 = 0x40.
      EXPECT_EQ(h.Sent(), (inhibit ? Lines{"B0 07 40"} : Lines{"C0 05", "B0 07 40"}));
      h.Deliver();
      // Track by track: the split file's meta track first.
      EXPECT_EQ(h.window.Lines(), (inhibit ? Lines{"tempo 400000", "lyric 0 la", "event 1 B0 07 40"}
                                           : Lines{"tempo 400000", "lyric 0 la", "event 1 C0 05 00",
                                                   "event 1 B0 07 40"}));
      // Both ways in must end at the same place: setting the tick also sets the time to 84, and
      // setting the time also sets the tick to 100.
      EXPECT_EQ(h.driver->CurrentPos(), 100u);
      EXPECT_EQ(h.driver->CurrentTime(), 84u);
      // The pass goes on from the position: the next controller, no note of the past.
      EXPECT_EQ(h.PassAt(h.file.Tick2TimePos(100) + 200), (Lines{"B0 07 20"}));
    }
}

TEST(MidiDriverDispatchTest, TextEventsAreLyricsOnlyInAKaraokeFileAndAfterTickZero) {
  // The text "@KMIDI KARAOKE FILE" marks the file as karaoke, so texts of type 1 count as lyrics.
  // The lines starting with @ lie at tick 0 and are not reported, which leaves "Hel" at tick 10
  // and "lo" at tick 20.
  const QByteArray karaoke = MsFile({Track({{0, smf::Text(1, "@KMIDI KARAOKE FILE")},
                                            {0, smf::Text(1, "@T Song")},
                                            {0, EndOfTrack()}}),
                                     Track({{0, smf::Text(3, "Words")},
                                            {0, smf::Text(1, "@L en")},
                                            {10, smf::Text(1, "Hel")},
                                            {10, smf::Text(1, "lo")},
                                            {0, EndOfTrack()}})});
  // Without the mark a type 1 text is no lyric, while type 5 still is.
  const QByteArray plain = MsFile({Track({{10, smf::Text(1, "Hel")}, {0, EndOfTrack()}}),
                                   Track({{10, smf::Text(5, "lo")}, {0, EndOfTrack()}})});
  for (const auto& [bytes, expected] : {std::pair{karaoke, Lines{"lyric 1 Hel", "lyric 1 lo"}},
                                        std::pair{plain, Lines{"lyric 1 lo"}}}) {
    Harness h;
    ASSERT_TRUE(h.Load(bytes));
    // The last text lies at tick 20, so one pass at 50 covers both files.
    h.PassAt(50);
    h.Deliver();
    EXPECT_EQ(h.window.Lines("lyric"), expected);
  }
}

TEST(MidiDriverDispatchTest, TheFirePositionIsReportedOnceAndItsAnswerCanEndThePass) {
  Harness h;
  // The notes lie at ticks 120 and 220, both behind the fire position of 100, so a pass that is
  // ended early can be told from one that goes on.
  ASSERT_TRUE(h.Load(MsFile({Track({{120, On(60)}, {100, On(62)}, {100, EndOfTrack()}})})));
  h.driver->SetFireOnPosition(100);
  // The window gives this back when the fire position is reported. The pass needs the answer
  // before it can go on, so the report is a direct call; the test reads it without delivering the
  // queue.
  h.window.fireAnswer = 1;
  EXPECT_EQ(h.PassAt(50), Lines{});
  EXPECT_EQ(h.PassAt(150), Lines{}) << "a non-zero answer ends the pass before dispatch";
  h.window.fireAnswer = 0;
  // The note at tick 120 was put off by the ended pass and not lost: the next pass sends it. The
  // position is still above 100, so the window is not asked again and the count stays at 1.
  EXPECT_EQ(h.PassAt(160), Lines{"90 3C 64"});
  EXPECT_EQ(h.window.fireCalls, 1);
  // Falling below the fire position re-arms it.
  h.now = h.start + 1000;
  // The clock is moved first, so that tick 0 belongs to 1000 and the passes below reach 50 and
  // 250.
  h.driver->SetCurrentPos(0);
  // This pass at position 50 is below the fire position, so the next one, at 250, crosses it
  // again. The answer is now 0, and that pass sends both notes.
  h.PassAt(1050);
  EXPECT_EQ(h.PassAt(1250), (Lines{"90 3C 64", "90 3E 64"}));
  EXPECT_EQ(h.window.fireCalls, 2);
  EXPECT_EQ(h.window.Lines("fire"), (Lines{"fire 150 150", "fire 250 250"}));
}

TEST(MidiDriverDispatchTest, InStepModeEveryReportOfThePassArrivesBeforeThePassEnds) {
  Harness h;
  ASSERT_TRUE(h.Load(MsFile({Track({{10, On(60)}, {0, smf::Text(5, "la")}, {90, EndOfTrack()}})})));
  h.driver->SetStepMode(true);
  // Drops earlier reports, so the comparison holds those of the one pass.
  h.window.Clear();
  h.PassAt(20);
  // Sent synchronously: there before the queue is delivered. The lyric is always posted.
  EXPECT_EQ(h.window.Lines(), (Lines{"event 1 90 3C 64", "pos 20 20"}));
  // The posted lyric reaches the window here, so it is missing from the list above although it
  // belongs to the same pass.
  h.Deliver();
  EXPECT_EQ(h.window.Lines("lyric"), Lines{"lyric 0 la"});
}

// Fills the memory to its last entry, frees one and then asks for two. The pitch is changed while
// notes sound, because only then does a remembered key differ from one worked out anew.
TEST(MidiDriverDispatchTest, TheTranspositionMemoryHolds128NotesAndReusesFreedEntries) {
  // 8 channels x 16 keys held, then one more key on channel 1.
  smf::Events events;
  // All 128 note-ons lie at tick 0 on keys 40 to 55, so the pass at 5 sends them together.
  for (int ch = 0; ch < 8; ++ch)
    for (int key = 0; key < 16; ++key) events.push_back({0, On(40 + key, ch)});
  events.push_back({10, Off(40, 0)});  // frees entry 1
  events.push_back({10, On(70, 0)});   // takes entry 1
  events.push_back({0, On(71, 0)});    // no entry left: not remembered
  events.push_back({10, Off(70, 0)});
  events.push_back({0, Off(71, 0)});
  events.push_back({0, EndOfTrack()});
  Harness h;
  ASSERT_TRUE(h.Load(MsFile({Track(events)})));
  h.driver->SetPitch(1);
  EXPECT_EQ(h.PassAt(5).size(), 128u);
  // Key 40 was sent as 41 = 0x29 at pitch +1; its note-off goes there and frees the entry.
  EXPECT_EQ(h.PassAt(15), Lines{"80 29 00"});
  // Keys 70 and 71 go out as 71 = 0x47 and 72 = 0x48. A full memory does not stop a note from
  // sounding; just the link to its note-off is lost.
  EXPECT_EQ(h.PassAt(25), (Lines{"90 47 64", "90 48 64"}));
  h.driver->SetPitch(0);
  // The remembered note goes off on the key sent; the other one on its key of now.
  EXPECT_EQ(h.PassAt(35), (Lines{"80 47 00", "80 47 00"}));
}

}  // namespace
