// The conversions that move delays to another time base, over long songs: every event stays
// within half a tick of its exact time, however many delays come before it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/midiexport/ModelFixture.h"

namespace {

using midiseq::MidiFileModel;
using midiseq_test::Command;
using midiseq_test::EndOfTrack;
using midiseq_test::Event;
using midiseq_test::OpenSong;

constexpr int kEvents = 20000;
// Delays that no time base divides evenly, in a cycle.
constexpr uint64_t kDelays[] = {1, 2, 3, 5, 7, 24, 11};

Command Timed(uint8_t status, uint64_t ticks) {
  Command e = Event(status, status >> 4 == 0xB ? 7 : 60, ticks);
  e.BParm2 = 100;
  return e;
}

Command Tempo(int64_t microseconds) {
  Command e = Event(0xFF, 0x51);
  e.Value = microseconds;
  e.Len = 3;
  return e;
}

struct DelayCase {
  const char* name;
  const char* from;  // the profile converted from; always to Standard MIDI but for "mid"
  const char* to;
  uint8_t timed;  // the status of the events whose times are checked
  long double factor;
  std::function<void(MidiFileModel&)> song;  // the variables and the events before the timed
};

TEST(DelayConversion, NoEventDriftsPastHalfATickOverALongSong) {
  const DelayCase cases[] = {
      {"Standard MIDI to XMI at 130 a minute", "mid", "xmi", 0xB0,
       60.0L * 461538 / (96.0L * 500000),
       [](MidiFileModel& m) {
         m.SongVars.SetVar(QStringLiteral("MIDIType"), int32_t(0));
         m.Chunks[0].Data.push_back(Tempo(461538));
       }},
      {"XMI to Standard MIDI at 130 a minute", "xmi", "mid", 0xB0, 500000.0L / 461538,
       [](MidiFileModel& m) { m.Chunks[0].Data.push_back(Tempo(461538)); }},
      {"MUS at 140 ticks a beat to Standard MIDI", "mus", "mid", 0xB0, 120.0L / 140,
       [](MidiFileModel& m) {
         m.SongVars.SetVar(QStringLiteral("MUS_TicksPerBeat"), int32_t(140));
         m.SongVars.SetVar(QStringLiteral("MUS_Percussive"), int32_t(0));
       }},
      {"ROL at 7 ticks a beat to Standard MIDI", "rol", "mid", 0x90, 120.0L / 7,
       [](MidiFileModel& m) {
         m.SongVars.SetVar(QStringLiteral("ROL_TicksPerBeat"), int32_t(7));
         m.SongVars.SetVar(QStringLiteral("ROL_Melodic"), int32_t(1));
         m.Chunks.assign(5, midiseq::Chunk{});  // the tempo track, then voice 0's notes first
       }},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    MidiFileModel m;
    OpenSong(m);
    m.Chunks[0].Data.clear();
    c.song(m);
    m.EventProfile = c.from;
    const size_t trackOfTimed = m.Chunks.size() == 5 ? 1 : 0;
    std::vector<Command>& data = m.Chunks[trackOfTimed].Data;
    std::vector<uint64_t> exact;  // the timed events' times before the conversion
    uint64_t at = 0;
    for (int i = 0; i < kEvents; ++i) {
      const uint64_t delay = kDelays[i % std::size(kDelays)];
      at += delay;
      exact.push_back(at);
      data.push_back(Timed(c.timed, delay));
    }
    if (trackOfTimed == 0) data.push_back(EndOfTrack());

    m.ConvertEvents(c.to);
    ASSERT_FALSE(m.ConversionRefused()) << m.Log.join(u'\n').toStdString();
    std::vector<uint64_t> converted;
    at = 0;
    for (const Command& e : m.Chunks[trackOfTimed].Data) {
      at += e.Ticks;
      if (e.Status == c.timed && e.BParm2 > 0) converted.push_back(at);
    }
    ASSERT_EQ(converted.size(), exact.size());
    long double worst = 0;
    for (size_t i = 0; i < exact.size(); ++i)
      worst = std::max(worst, std::fabs(static_cast<long double>(converted[i]) -
                                        static_cast<long double>(exact[i]) * c.factor));
    EXPECT_LE(double(worst), 0.5 + 1e-9);
  }
}

}  // namespace
