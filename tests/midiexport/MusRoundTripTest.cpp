// The exported fixture song converted to the AdLib MUS profile and back.
#include <gtest/gtest.h>

#include <tuple>

#include "midiexport/sequence/save/Percussion.h"
#include "tests/midiexport/ExportFixture.h"
#include "tests/midiexport/MidiBytes.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::Command;
using midiseq::MidiFileModel;
using namespace midiseq_test;

// A note as the score sees it: its time, channel, key and whether it begins or ends.
using Note = std::tuple<uint64_t, int, int, bool>;

Note NoteOf(uint64_t time, const Command& e) {
  const bool on = (e.Status & 0xF0) == 0x90 && e.BParm2 > 0;
  return {time, e.Status & 0x0F, e.BParm1, on};
}

std::vector<Note> Notes(const std::vector<Command>& data, bool mapped = false) {
  std::vector<Note> out;
  uint64_t time = 0;
  for (Command e : data) {
    time += e.Ticks;
    if ((e.Status & 0xE0) != 0x80) continue;  // 8n and 9n
    if (mapped) midiseq::MapPercussion(e);
    out.push_back(NoteOf(time, e));
  }
  return out;
}

TEST(MusRoundTrip, TheExportedSongKeepsItsNotesAndMapsItsDrums) {
  MidiFileModel m;
  OpenSong(m);
  ASSERT_TRUE(
      SmfLoader(ReadAll(QStringLiteral(ZT_TEST_DATA "/playback/zentrillo_export.mid"))).Load(m));
  ASSERT_EQ(m.Chunks.size(), 6u);
  std::vector<std::vector<Note>> melodic;
  for (int t = 1; t <= 4; ++t) melodic.push_back(Notes(m.Chunks[size_t(t)].Data));
  const std::vector<Note> drums = Notes(m.Chunks[5].Data, true);
  ASSERT_FALSE(melodic[0].empty());
  ASSERT_FALSE(drums.empty());

  m.ConvertEvents("mus");
  ASSERT_EQ(m.EventProfile, "mus");
  // Only what the MUS profile knows is left: no controllers, no meta events.
  for (const midiseq::Chunk& track : m.Chunks) {
    for (const Command& e : track.Data) {
      EXPECT_NE(e.Status & 0xF0, 0xB0);
      EXPECT_NE(e.Status, 0xFF);
    }
    EXPECT_EQ(track.Data.back().Status, 0xFC);
  }

  m.ConvertEvents("mid");
  ASSERT_EQ(m.EventProfile, "mid");
  for (int t = 1; t <= 4; ++t)
    EXPECT_EQ(Notes(m.Chunks[size_t(t)].Data), melodic[size_t(t - 1)]) << "track " << t;
  EXPECT_EQ(Notes(m.Chunks[5].Data), drums);
  EXPECT_EQ(m.Chunks[0].Data[0].DataString, "Demo song");
  for (const midiseq::Chunk& track : m.Chunks)
    EXPECT_TRUE(midiseq::IsEndOfTrack(track.Data.back()));
}

}  // namespace
