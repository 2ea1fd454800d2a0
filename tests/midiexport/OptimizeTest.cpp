/*
 * Runs the optimizer behind MOptimizeClick on small hand-made tracks and compares the events, the
 * log and the window state it leaves. Load puts the tracks into a model and clears the log last,
 * so that what a test reads afterwards comes from the optimizer. Ev and Bend default to a delay of
 * 1, which makes the delay of a deleted event visible in the event that takes it over. OptimizeLog
 * builds the expected log from one count per pass.
 */
#include <gtest/gtest.h>

#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Chunk;
using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

Command Ev(uint8_t status, uint8_t p1, uint8_t p2, uint64_t ticks = 1) {
  Command c = Event(status, p1, ticks);
  c.BParm2 = p2;
  return c;
}

Command Bend(uint8_t status, int64_t value, uint64_t ticks = 1) {
  Command c = Event(status, 0, ticks);
  c.Value = value;
  return c;
}

// OpenSong sets up a working model whose own tracks are then replaced. The track list and the
// selection are renewed after the replacement, as they would otherwise still describe the old
// tracks.
void Load(MidiFileModel& m, const std::vector<std::vector<Command>>& tracks) {
  OpenSong(m);
  m.Chunks.clear();
  for (const auto& data : tracks) m.Chunks.push_back(Chunk{"", data});
  m.RefTrackList();
  m.SetTrkChIndex(0);
  m.Log.clear();
}

// The counts are given in the order the passes log them: note-offs, controls, programs, bends,
// status bytes.
QStringList OptimizeLog(int notes, int controls, int programs, int bends, int statuses) {
  return {"[*] Optimizing note off events...",
          QStringLiteral("[+] Deleted %1 events.").arg(notes),
          "[*] Optimizing control change events...",
          QStringLiteral("[+] Deleted %1 events.").arg(controls),
          "[*] Optimizing program change events...",
          QStringLiteral("[+] Deleted %1 events.").arg(programs),
          "[*] Optimizing pitch bends...",
          QStringLiteral("[+] Deleted %1 events.").arg(bends),
          "[*] Optimizing status bytes...",
          QStringLiteral("[+] Deleted %1 excess status bytes.").arg(statuses),
          "[+] Done."};
}

// Each case: the tracks before and after; removed delays go to the event that follows.
TEST(OptimizeSongSize, RemovesOnlyWhatChangesNothingAndKeepsTheTimes) {
  struct Case {
    const char* name;
    std::vector<std::vector<Command>> tracks;
    std::vector<std::vector<Command>> after;
  };
  const Command end = EndOfTrack();
  auto endAt = [](uint64_t d) { return Event(0xFF, 0x2F, d); };
  // In the first case key 61 was never on, so its note-off goes and its delay of 5 joins the end's
  // 3, giving 8. Key 60 was switched on in track 0, so its note-off in track 1 stays: note and
  // program state carries over from track to track.
  const Case cases[] = {
      {"a note-off never switched on, here or in an earlier track",
       {{Ev(0x90, 60, 100), end}, {Ev(0x80, 60, 0, 5), Ev(0x80, 61, 0, 5), endAt(3)}},
       {{Ev(0x90, 60, 100), end}, {Ev(0x80, 60, 0, 5), endAt(8)}}},
      {"the second note-off after two note-ons of one key",
       {{Ev(0x90, 60, 100), Ev(0x90, 60, 90), Ev(0x80, 60, 0), Ev(0x80, 60, 0), end}},
       {{Ev(0x90, 60, 100), Ev(0x90, 60, 90, 1), Ev(0x80, 60, 0), endAt(1)}}},
      {"a note-on of velocity 0 is a note-off",
       {{Ev(0x91, 60, 100), Ev(0x91, 60, 0), Ev(0x91, 60, 0), end}},
       {{Ev(0x91, 60, 100), Ev(0x91, 60, 0), endAt(1)}}},
      {"a repeated volume goes, a repeated data entry and another channel stay",
       {{Ev(0xB0, 7, 100), Ev(0xB0, 7, 100), Ev(0xB0, 6, 5), Ev(0xB0, 6, 5), Ev(0xB1, 7, 100),
         end}},
       {{Ev(0xB0, 7, 100), Ev(0xB0, 6, 5, 2), Ev(0xB0, 6, 5), Ev(0xB1, 7, 100), end}}},
      {"the same program on another channel stays",
       {{Ev(0xC0, 5, 0), Ev(0xC1, 5, 0), end}, {Ev(0xC0, 5, 0, 4), end}},
       {{Ev(0xC0, 5, 0), Ev(0xC1, 5, 0), end}, {endAt(4)}}},
      {"a repeated bend goes",
       {{Bend(0xE0, 8192), Bend(0xE0, 8192), Bend(0xE0, 100), end}},
       {{Bend(0xE0, 8192), Bend(0xE0, 100, 2), end}}},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    Load(m, c.tracks);
    m.MOptimizeClick();
    ASSERT_EQ(m.Chunks.size(), c.after.size()) << c.name;
    for (size_t t = 0; t < c.after.size(); ++t) {
      // Compare without the status flags; the last case checks them.
      for (Command& e : m.Chunks[t].Data) e.RunStatMode = false;
      EXPECT_EQ(m.Chunks[t].Data, c.after[t]) << c.name << ", track " << t;
    }
  }
}

TEST(OptimizeSongSize, FlagsRepeatedChannelStatusesButNotAfterAMeta) {
  MidiFileModel m;
  // The second 0x90 repeats the first and is flagged. The third follows a meta event, which ends
  // the run, so it needs its status byte again; the repeated 0xFF events are not channel events
  // and stay unflagged.
  Load(m, {{Ev(0x90, 60, 100), Ev(0x90, 61, 100), Ev(0xFF, 0x01, 0), Ev(0x90, 62, 100),
            Ev(0xFF, 0x01, 0), Ev(0xFF, 0x01, 0), EndOfTrack()}});
  m.MOptimizeClick();
  std::vector<bool> flags;
  for (const Command& e : m.Chunks[0].Data) flags.push_back(e.RunStatMode);
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, false, false, false, false}));
  EXPECT_EQ(m.Log, OptimizeLog(0, 0, 0, 0, 1));
  m.Log.clear();
  m.MOptimizeClick();  // already flagged: not counted again
  EXPECT_EQ(m.Log, OptimizeLog(0, 0, 0, 0, 0));
}

TEST(OptimizeSongSize, CountsEachPassAndRefreshesTheWindow) {
  MidiFileModel m;
  Load(m, {{Ev(0x80, 60, 0), Ev(0xB0, 7, 1), Ev(0xB0, 7, 1), Ev(0xC0, 1, 0), Ev(0xC0, 1, 0),
            Bend(0xE0, 5), Bend(0xE0, 5), EndOfTrack()}});
  m.MOptimizeClick();
  // The status count is 0 because the neighbours with equal statuses were already deleted: B0, C0,
  // E0 and FF are left.
  EXPECT_EQ(m.Log, OptimizeLog(1, 1, 1, 1, 0));
  // Each survivor carries its own delay of 1 plus 1 from the event deleted before it; the end had
  // 0 and gets 1.
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{2, 2, 2, 1}));
  EXPECT_EQ(m.Events.RowCount(), 5);
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 4");
}

}  // namespace
