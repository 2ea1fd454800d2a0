/*
 * Checks how MidiFileModel splits a track by channel or by program and merges several tracks into
 * one. The tests fill a model through Load, run an operation, then compare Chunks, the delays
 * between events and often the exact Log. Delays are relative to the previous event in the same
 * track, so moving an event means recomputing its neighbours' delays; TimedEvents sums them into
 * absolute times that must survive the move. Hand-worked cases pin down the order, the place of
 * the result and the refusals, and a seeded random run at the end checks the timing rule on many
 * shapes of track.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Chunk;
using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// Adds the second parameter byte to what Event builds, since Event takes only the status, the
// first parameter and the delay.
Command Ev(uint8_t status, uint8_t p1, uint8_t p2, uint64_t ticks) {
  Command c = Event(status, p1, ticks);
  c.BParm2 = p2;
  return c;
}

// A model after New whose tracks hold exactly the given events, track 0 selected.
void Load(MidiFileModel& m, const std::vector<std::vector<Command>>& tracks) {
  // The song must be opened before Chunks is filled, because the tracks it leaves are thrown away
  // on the next line. The track list is rebuilt only after the new tracks are in place, and the
  // selection follows it. Log is cleared last so that a test can compare the whole Log with the
  // lines of its own operation. Tests also call Load again on a used model to start afresh.
  OpenSong(m);
  m.Chunks.clear();
  for (const auto& data : tracks) m.Chunks.push_back(Chunk{"", data});
  m.RefTrackList();
  m.SetTrkChIndex(0);
  m.Log.clear();
}

// Reduces a track to its status bytes, enough to check which events landed there and in what
// order.
std::vector<uint8_t> Statuses(const std::vector<Command>& data) {
  std::vector<uint8_t> out;
  for (const Command& c : data) out.push_back(c.Status);
  return out;
}

using Timed = std::tuple<uint64_t, uint8_t, uint8_t, uint8_t, int64_t>;

// Every event but the ends of track, with its absolute time, over all tracks.
std::vector<Timed> TimedEvents(const midiseq::ChunkList& chunks) {
  std::vector<Timed> out;
  for (const Chunk& c : chunks) {
    uint64_t t = 0;
    for (const Command& e : c.Data) {
      // The delay of an end of track is added too, but the event itself is left out below: splits
      // add ends and merges drop them, so they can't be compared before and after.
      t += e.Ticks;
      if (!midiseq::IsEndOfTrack(e)) out.emplace_back(t, e.Status, e.BParm1, e.BParm2, e.Value);
    }
  }
  // Sorting makes the result independent of which track holds an event and of the order of events
  // at the same time. Duplicates stay, so a lost or doubled event still shows.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(TimeBetween, SumsTheDelaysAfterTheFirstEventUpToTheSecond) {
  MidiFileModel m;
  Load(m, {NotesThenEnd({3, 5, 7, 11, 13})});
  // The sum leaves out the first index and includes the second: from 1 to 3 it is 7 + 11 = 18.
  // Index -1 stands before the first event, so -1 to 2 gives 3 + 5 + 7 = 15. Equal or reversed
  // indexes and a track that doesn't exist give 0.
  EXPECT_EQ(m.TimeBetween(0, 4, 4), 0u);
  EXPECT_EQ(m.TimeBetween(0, 4, 2), 0u);
  EXPECT_EQ(m.TimeBetween(0, -1, 0), 3u);
  EXPECT_EQ(m.TimeBetween(0, -1, 2), 15u);
  EXPECT_EQ(m.TimeBetween(0, 1, 3), 18u);
  EXPECT_EQ(m.TimeBetween(1, -1, 3), 0u);
}

TEST(CopyEvent, CopiesEveryFieldDataAndTextIncluded) {
  MidiFileModel m;
  // Gives the fields distinctive values, among them a non-ASCII character and a negative number,
  // so that a field left out of the copy makes the comparison fail.
  Command text = Event(0xFF, 0x01, 9);
  text.DataString = "caf\xE9";
  text.Len = 4;
  text.DataArray = {1, 2, 3};
  text.Value = -7;
  text.RunStatMode = true;
  Load(m, {{text, EndOfTrack()}, NotesThenEnd({1})});
  m.CopyEvent(0, 0, 1, 0);
  EXPECT_EQ(m.Chunks[1].Data[0], text);
  m.CopyEvent(0, 5, 1, 0);  // no such event: nothing happens
  EXPECT_EQ(m.Chunks[1].Data[0], text);
}

TEST(SplitByChannels, MovesEachChannelToItsTrackInChannelOrderAndKeepsTimes) {
  MidiFileModel m;
  Command tempo = Event(0xFF, 0x51, 5);
  // The absolute times are 0, 5, 15, 18 and 18. Channel 9 comes first in the track but channel 2
  // must get the first new track, which shows that tracks follow channel number and not first
  // appearance.
  Load(m, {{Event(0x99, 36, 0), tempo, Event(0x92, 60, 10), Event(0x99, 38, 3), EndOfTrack()}});
  m.MSplit1Click();
  EXPECT_EQ(m.Log, (QStringList{"[*] Splitting track 0 by channels...", "[+] Found 2 channels.",
                                "[*] Track 1 added.", "[*] Track 2 added.", "[*] Moving events...",
                                "[+] Done."}));
  ASSERT_EQ(m.Chunks.size(), 3u);
  EXPECT_EQ(Statuses(m.Chunks[0].Data), (std::vector<uint8_t>{0xFF, 0xFF}));
  EXPECT_EQ(m.Chunks[0].Data[0], tempo);
  // The tempo event has no channel and stays behind at 5. The end of track stays at 18, so its
  // delay grows from 0 to 18 - 5 = 13 once the notes before it are gone.
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{5, 13}));
  EXPECT_EQ(Statuses(m.Chunks[1].Data), (std::vector<uint8_t>{0x92, 0xFF}));
  EXPECT_EQ(Deltas(m.Chunks[1].Data), (std::vector<uint64_t>{15, 0}));
  EXPECT_EQ(Statuses(m.Chunks[2].Data), (std::vector<uint8_t>{0x99, 0x99, 0xFF}));
  EXPECT_EQ(Deltas(m.Chunks[2].Data), (std::vector<uint64_t>{0, 18, 0}));
  EXPECT_EQ(m.TrkCh.Items.size(), 3);
  EXPECT_EQ(m.TrkCh.ItemIndex, 0);
  EXPECT_EQ(m.Events.RowCount(), 3);
  EXPECT_EQ(m.Progress, 0);
  // Two events stay in track 0, and the new tracks hold two and three, each counting its own end
  // of track.
  EXPECT_EQ(m.StatusBarLbl2, "Total events: 7");
}

TEST(SplitByProgram, MovesTheLaterProgramsRangesAndKeepsAbsoluteTimes) {
  struct Case {
    const char* name;
    std::vector<Command> track;
    size_t programs;
    std::vector<uint64_t> source;
    std::vector<uint64_t> newTrack;
  };
  const auto pc = [](uint8_t p, uint64_t d) { return Ev(0xC0, p, 0, d); };
  const auto note = [](uint64_t d) { return Ev(0x90, 60, 100, d); };
  // In the first case the ranges of program 5 stay, also the one after program 7. That last change
  // stood at 40 and now follows the note at 20, so its delay becomes 5 + 10 + 5 = 20. In the
  // second case the end of track stays at 32, which is 12 after the last remaining note at 20,
  // while the new track ends with delay 0 right after its last note.
  const Case cases[] = {
      {"5 5 7 5",
       {pc(5, 0), note(10), pc(5, 0), note(10), pc(7, 5), note(10), pc(5, 5), note(10),
        EndOfTrack()},
       2,
       {0, 10, 0, 10, 20, 10, 0},
       {25, 10, 0}},
      {"1 2 1 2",
       {pc(1, 0), note(4), pc(2, 4), note(4), pc(1, 4), note(4), pc(2, 4), note(4),
        Event(0xFF, 0x2F, 4)},
       2,
       {0, 4, 12, 4, 12},
       {8, 4, 12, 4, 0}},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    Load(m, {c.track});
    const auto before = TimedEvents(m.Chunks);
    m.MSplit2Click();
    ASSERT_EQ(m.Chunks.size(), c.programs) << c.name;
    EXPECT_EQ(Deltas(m.Chunks[0].Data), c.source) << c.name;
    EXPECT_EQ(Deltas(m.Chunks[1].Data), c.newTrack) << c.name;
    EXPECT_EQ(TimedEvents(m.Chunks), before) << c.name;
    EXPECT_EQ(m.Log.back(), "[+] Done.") << c.name;
  }
  MidiFileModel m;
  Load(m, {cases[0].track});
  m.MSplit2Click();
  EXPECT_EQ(m.Log, (QStringList{"[*] Splitting track 0 by program change events...",
                                "[+] Found 2 different program changes.", "[*] Track 1 added.",
                                "[*] Copying events...", "[*] Cleaning up...", "[+] Done."}));
}

TEST(Splits, RefuseWhatCannotBeSplitAndChangeNothing) {
  struct Case {
    std::vector<Command> track;
    bool byProgram;
    const char* error;
  };
  // A split needs at least two channels or two different programs. The last case has program 3 on
  // two channels, which counts as one program, so programs are told apart by number alone.
  const Case cases[] = {
      {{Event(0xFF, 0x51), EndOfTrack()}, false, "[-] Error: Track contains no channel events."},
      {NotesThenEnd({1, 2}), false,
       "[-] Error: Can't split track because it has only one channel."},
      {NotesThenEnd({1, 2}), true, "[-] Error: Track contains no program change events."},
      {{Event(0xC0, 3), Event(0xC1, 3, 5), EndOfTrack()},
       true,
       "[-] Error: Can't split track because it use only one program."},
  };
  for (const Case& c : cases) {
    MidiFileModel m;
    Load(m, {c.track});
    c.byProgram ? m.MSplit2Click() : m.MSplit1Click();
    // A refused split logs its opening line and the error, and nothing after it.
    EXPECT_EQ(m.Log.size(), 2);
    EXPECT_EQ(m.Log.back(), c.error);
    ASSERT_EQ(m.Chunks.size(), 1u);
    EXPECT_EQ(m.Chunks[0].Data, c.track);
  }
}

TEST(Splits, ATrackWithoutEndOfTrackGetsOneBack) {
  MidiFileModel m;
  // The events stand at 2, 5 and 9. Both notes leave, so the text event keeps its time with a
  // delay of 9, and an end of track is added right after it.
  Load(m, {{Event(0x90, 60, 2), Event(0x91, 60, 3), Event(0xFF, 0x01, 4)}});
  m.MSplit1Click();
  ASSERT_EQ(m.Chunks.size(), 3u);
  for (const Chunk& c : m.Chunks) EXPECT_TRUE(midiseq::IsEndOfTrack(c.Data.back()));
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{9, 0}));

  // Program 2 starts at 2 + 3 + 4 = 9, which becomes the first delay of the new track. Both tracks
  // get an end with delay 0.
  Load(m, {{Event(0xC0, 1, 2), Event(0x90, 60, 3), Event(0xC0, 2, 4), Event(0x90, 61, 5)}});
  m.MSplit2Click();
  ASSERT_EQ(m.Chunks.size(), 2u);
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{2, 3, 0}));
  EXPECT_EQ(Deltas(m.Chunks[1].Data), (std::vector<uint64_t>{9, 5, 0}));
}

TEST(ConvertTicks, TurnsDelaysIntoTimesAndBackWrappingAt64Bits) {
  // UINT64_MAX + 2 wraps to 1, and the way back takes 1 - UINT64_MAX, which wraps to 2 again.
  // Unsigned arithmetic makes the round trip exact even though the times don't rise throughout.
  std::vector<Command> data = NotesThenEnd({UINT64_MAX, 2, 0, 5});
  MidiFileModel::ConvertTicks(true, data);
  EXPECT_EQ(Deltas(data), (std::vector<uint64_t>{UINT64_MAX, 1, 1, 6, 6}));
  MidiFileModel::ConvertTicks(false, data);
  EXPECT_EQ(Deltas(data), (std::vector<uint64_t>{UINT64_MAX, 2, 0, 5, 0}));
}

TEST(MergeTracksUsingTicks, OrdersByTimeTheEarlierTrackFirstAndLeavesTheTracks) {
  MidiFileModel m;
  // Keys 1, 2 and 3 all fall at time 5, and key 4 at 6. With the list {1, 0} key 3 goes first, so
  // ties follow the order of the list and not the track index, and events of one track keep their
  // order.
  Load(m, {{Ev(0x90, 1, 1, 5), Ev(0x90, 2, 1, 0)}, {Ev(0x91, 3, 1, 5), Ev(0x91, 4, 1, 1)}});
  // Taken before the title is set, so the title has to be cleared again before the final
  // comparison.
  const midiseq::ChunkList before = m.Chunks;
  m.Chunks[0].Title = "A";
  const Chunk merged = m.MergeTracksUsingTicks({1, 0}, true);
  EXPECT_TRUE(merged.Title.isEmpty());
  std::vector<uint8_t> keys;
  for (const Command& e : merged.Data) keys.push_back(e.BParm1);
  EXPECT_EQ(keys, (std::vector<uint8_t>{3, 1, 2, 4, 0x2F}));
  EXPECT_EQ(Deltas(merged.Data), (std::vector<uint64_t>{5, 0, 0, 1, 0}));
  // With false no end of track is appended, which leaves the four notes alone.
  EXPECT_EQ(m.MergeTracksUsingTicks({0, 1}, false).Data.size(), 4u);
  m.Chunks[0].Title.clear();
  EXPECT_EQ(m.Chunks, before);
}

std::vector<std::vector<Command>> TracksAB() {
  return {NotesThenEnd({0, 10}), {Ev(0x91, 62, 1, 5), Ev(0x91, 62, 0, 10), EndOfTrack()}};
}

TEST(MergeTracks, ByTicksAndByOrderIntoTheFirstTrack) {
  MidiFileModel m;
  Load(m, TracksAB());
  m.Chunks[0].Title = "A";
  m.MergeTracksByTicks({0, 1});
  EXPECT_EQ(m.Log,
            (QStringList{"[*] Clearing EOT events...", "[*] Merging tracks...",
                         "[*] Track 1 deleted.", "[*] Assigning to track 0...", "[+] Done."}));
  ASSERT_EQ(m.Chunks.size(), 1u);
  // The first track has notes at 0 and 10, the second at 5 and 15, so they interleave with 5
  // between neighbours. This merge drops the title of the target track, while the merge by order
  // below keeps it.
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{0, 5, 5, 5, 0}));
  EXPECT_EQ(Statuses(m.Chunks[0].Data), (std::vector<uint8_t>{0x90, 0x91, 0x90, 0x91, 0xFF}));
  EXPECT_TRUE(m.Chunks[0].Title.isEmpty());

  Load(m, TracksAB());
  m.Chunks[0].Title = "A";
  m.MergeTracksByOrder({});
  EXPECT_EQ(m.Log, (QStringList{"[*] Clearing EOT events...", "[*] Merging tracks...",
                                "[*] Track 1 deleted.", "[+] Done."}));
  ASSERT_EQ(m.Chunks.size(), 1u);
  // By order, the second track starts where the first one ends, at 10, so its delays 5 and 10 are
  // kept as they are.
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{0, 10, 5, 10, 0}));
  EXPECT_EQ(m.Chunks[0].Title, "A");
  EXPECT_TRUE(midiseq::IsEndOfTrack(m.Chunks[0].Data.back()));
}

TEST(MergeTracks, AnEmptyListMergesAllTracksIntoTrackZero) {
  for (bool byTicks : {true, false}) {
    MidiFileModel m;
    Load(m, {NotesThenEnd({1}), NotesThenEnd({2}), NotesThenEnd({3})});
    byTicks ? m.MergeTracksByTicks({}) : m.MergeTracksByOrder({});
    ASSERT_EQ(m.Chunks.size(), 1u);
    EXPECT_EQ(m.Chunks[0].Data.size(), 4u);
    EXPECT_TRUE(m.Log.contains("[*] Track 2 deleted."));
  }
}

TEST(MergeTracks, TheResultStandsWhereTheFirstListedTrackEndsUp) {
  MidiFileModel m;
  Load(m, {NotesThenEnd({1}), NotesThenEnd({2}), NotesThenEnd({3}), NotesThenEnd({4})});
  m.Chunks[3].Title = "last";
  // Track 2 is listed first and receives the result. Deleting track 0 moves it down to index 1, so
  // the result must be assigned there; using the old index would overwrite the track titled
  // "last".
  m.MergeTracksByTicks({2, 0});
  ASSERT_EQ(m.Chunks.size(), 3u);
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{2, 0}));
  EXPECT_EQ(Deltas(m.Chunks[1].Data), (std::vector<uint64_t>{1, 2, 0}));
  EXPECT_EQ(m.Chunks[2].Title, "last");
  EXPECT_TRUE(m.Log.contains("[*] Assigning to track 1..."));

  Load(m, {NotesThenEnd({1}), NotesThenEnd({2}), NotesThenEnd({3})});
  // By order, the listed sequence also decides what plays first: the note of track 2 with delay 3,
  // then that of track 0 with delay 1.
  m.MergeTracksByOrder({2, 0});
  ASSERT_EQ(m.Chunks.size(), 2u);
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{2, 0}));
  EXPECT_EQ(Deltas(m.Chunks[1].Data), (std::vector<uint64_t>{3, 1, 0}));
}

TEST(MergeTracks, RefusesShortMissingOrRepeatedListsAndChangesNothing) {
  // The first two lists meet a model with one track, where even the empty list, meaning all
  // tracks, names too few. The others meet two tracks and fail on an index too high, a negative
  // one and a repeated one.
  const std::vector<std::vector<int>> lists = {{}, {0}, {0, 5}, {0, -1}, {0, 0}};
  for (const auto& list : lists) {
    for (bool byTicks : {true, false}) {
      MidiFileModel m;
      Load(m, {NotesThenEnd({1})});
      if (list.size() > 1) Load(m, {NotesThenEnd({1}), NotesThenEnd({2})});
      const midiseq::ChunkList before = m.Chunks;
      byTicks ? m.MergeTracksByTicks(list) : m.MergeTracksByOrder(list);
      EXPECT_EQ(m.Log, QStringList{"[-] Merge failed. At least two tracks are required."});
      EXPECT_EQ(m.Chunks, before);
    }
  }
}

TEST(MergeTracks, AcceptTracksWithoutEndOfTrackAndEndTheResult) {
  MidiFileModel m;
  Load(m, {{Event(0x90, 60, 2)}, {}, {Event(0x91, 60, 3)}});
  m.MergeTracksByTicks({});
  ASSERT_EQ(m.Chunks.size(), 1u);
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{2, 1, 0}));
  EXPECT_TRUE(midiseq::IsEndOfTrack(m.Chunks[0].Data.back()));

  // The end of track is removed, but its delay of 4 still counts as the length of the first track.
  // It passes over the empty track to the next note: 4 + 3 = 7.
  Load(m, {{Event(0x90, 60, 2), Event(0xFF, 0x2F, 4)}, {}, {Event(0x91, 60, 3)}});
  m.MergeTracksByOrder({});
  ASSERT_EQ(m.Chunks.size(), 1u);
  EXPECT_EQ(Deltas(m.Chunks[0].Data), (std::vector<uint64_t>{2, 7, 0}));
  EXPECT_TRUE(midiseq::IsEndOfTrack(m.Chunks[0].Data.back()));
}

// Random tracks of channel events, program changes and metas, some without an end of track.
std::vector<std::vector<Command>> RandomTracks(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(0, 30), delta(0, 40), kind(0, 9), small(0, 3);
  std::vector<std::vector<Command>> tracks(size_t(1 + small(rng)));
  for (auto& data : tracks) {
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
      const int k = kind(rng);
      // Of ten kinds, two give a text meta event, two a program change and six a note, on channels
      // 0 to 3. So few channels and programs make repeated ranges common.
      const uint8_t status = k < 2   ? 0xFF
                             : k < 4 ? uint8_t(0xC0 | small(rng))
                                     : uint8_t(0x90 | small(rng));
      Command e = Ev(status, uint8_t(k < 2 ? 1 : small(rng)), uint8_t(i), uint64_t(delta(rng)));
      // The running number in Value, and in the second parameter, tells apart events of a track
      // that would otherwise be equal, so a swap shows up in TimedEvents.
      e.Value = i;
      data.push_back(e);
    }
    // About one track in four gets no end of track, and the others get one with a delay of 1 to 3.
    if (small(rng) > 0) data.push_back(Event(0xFF, 0x2F, uint64_t(small(rng))));
  }
  return tracks;
}

TEST(SplitsAndMerges, KeepEveryEventAtItsAbsoluteTime) {
  // The fixed seed gives the same sequence of numbers on each run, so a failing round can be
  // repeated.
  std::mt19937 rng(40);
  for (int round = 0; round < 300; ++round) {
    const auto tracks = RandomTracks(rng);
    for (int op = 0; op < 3; ++op) {
      MidiFileModel m;
      Load(m, tracks);
      const auto before = TimedEvents(m.Chunks);
      const size_t count = m.Chunks.size();
      if (op == 0) m.MSplit1Click();
      if (op == 1) m.MSplit2Click();
      if (op == 2) m.MergeTracksByTicks({});
      EXPECT_EQ(TimedEvents(m.Chunks), before) << "round " << round << " op " << op;
      // A refused operation, such as merging a single track, has already been checked for
      // unchanged times above. It adds no end of track, so the check below doesn't apply.
      if (m.Log.back() != "[+] Done.") continue;
      // The track split or merged into and every new track end with an end of track.
      for (size_t t = 0; t < m.Chunks.size(); ++t) {
        // Other tracks were not touched and may have come without an end of track.
        if (t == 0 || t >= count) {
          ASSERT_TRUE(!m.Chunks[t].Data.empty() && midiseq::IsEndOfTrack(m.Chunks[t].Data.back()))
              << "round " << round << " op " << op;
        }
      }
    }
  }
}

}  // namespace
