/*
 * Builds complete MIDI files in memory and pairs each with the model a reader must make of it. The
 * smf helpers encode events, tracks and header, and the expected values beside them are worked out
 * by hand from the ticks and tempos in the same entry. Nearly every entry isolates one rule of the
 * format or of the model, such as how tracks are split, which tempo counts or where a song ends. A
 * flag picks out those that a second reader can check, so changing an event means working out the
 * counts, the tempo map and the length again.
 */
#pragma once
// Small MIDI files with what the playback model must make of them.
#include <QString>
#include <array>
#include <vector>

#include "tests/viewer/playback/SmfBytes.h"

namespace playback_fixtures {

struct TrackCounts {
  // Counts meta events and the end of track too: a note-on, a note-off and an end of track make 3
  // events and 1 note.
  int events;
  int notes;
};

struct Fixture {
  const char* name;
  QByteArray bytes;
  std::vector<TrackCounts> tracks;
  std::vector<std::array<uint32_t, 3>> map;  // tick, ms, tempo
  // In milliseconds, reached at the tick in playTicks.
  uint32_t duration;
  // Tick of the last event other than an end of track, whose own delta adds no length.
  uint32_t playTicks;
  // False for a file that reads without error but has no length.
  bool valid;
  // Index into tracks as the model has them after any split, or -1 if there is no lyrics track.
  int lyricsTrack;
  // End-of-track events at delta 0 and nothing the independent reader treats otherwise.
  bool comparableWithMido;
};

inline QByteArray On(int key, int channel = 0) {
  return smf::Bytes({0x90 | channel, key, 100});
}
inline QByteArray Off(int key, int channel = 0) {
  return smf::Bytes({0x80 | channel, key, 0});
}

// One lyric every 96 ticks, the first at tick 96, then the end of track, so count syllables make
// count + 1 events. The texts are numbers counted up from first, which keeps two tracks of equal
// length apart.
inline QByteArray Syllables(int count, int first) {
  smf::Events events;
  for (int i = 0; i < count; ++i)
    events.push_back({96, smf::Text(5, QByteArray::number(first + i).constData())});
  events.push_back({0, smf::EndOfTrack()});
  return smf::Track(events);
}

inline std::vector<Fixture> Fixtures() {
  using smf::Bytes;
  using smf::EndOfTrack;
  using smf::File;
  using smf::Tempo;
  using smf::Text;
  using smf::Track;
  // Supplies meta events in a track of their own, so the note tracks beside it keep their index
  // and their event counts.
  const QByteArray conductorOnly = Track({{0, Text(3, "Conductor")}, {0, EndOfTrack()}});
  std::vector<Fixture> f;

  // The single track becomes two: track 0 gets the end of track, its one meta event, and track 1
  // the two notes events of the channel.
  f.push_back({"riff wrapper, one track split",
               smf::Riff(File(1, 96, {Track({{0, On(60)}, {96, Off(60)}, {0, EndOfTrack()}})})),
               {{1, 0}, {2, 1}},
               {{0, 0, 500000}},
               500,
               96,
               true,
               -1,
               false});

  // 0xE7 as a signed byte is -25, so 25 frames of 0x28 = 40 ticks give 1000 ticks a second and
  // 1500 ticks last 1500 ms. The tempo is still listed in the map but does not change the time.
  f.push_back({"SMPTE E7 28: 1000 ticks per second",
               smf::HeaderDivision(1, 2, 0xE7, 0x28) +
                   Track({{0, Tempo(600000)}, {0, EndOfTrack()}}) +
                   Track({{0, On(60)}, {1500, Off(60)}, {0, EndOfTrack()}}),
               {{2, 0}, {3, 1}},
               {{0, 0, 600000}},
               1500,
               1500,
               true,
               -1,
               false});

  // The map gets an entry at tick 0 although the file sets no tempo: 192 / 96 x 500 ms = 1000 ms.
  f.push_back(
      {"no tempo: 500 ms a quarter",
       File(1, 96, {conductorOnly, Track({{0, On(60)}, {192, Off(60)}, {0, EndOfTrack()}})}),
       {{2, 0}, {3, 1}},
       {{0, 0, 500000}},
       1000,
       192,
       true,
       -1,
       true});

  // The default tempo holds up to the first tempo event: 480 ticks take 500 ms, then 1440 ticks at
  // 400 ms a quarter take 1200 ms, together 1700 ms.
  f.push_back({"first tempo at 480",
               File(1, 480,
                    {Track({{480, Tempo(400000)}, {0, EndOfTrack()}}),
                     Track({{0, On(60)}, {1920, Off(60)}, {0, EndOfTrack()}})}),
               {{2, 0}, {3, 1}},
               {{0, 0, 500000}, {480, 500, 400000}},
               1700,
               1920,
               true,
               -1,
               true});

  // The first tempo at tick 96 wins: 500 ms + 2 x 250 ms = 1000 ms. Taking the second would give
  // 2500 ms.
  f.push_back(
      {"second tempo at one tick dropped",
       File(1, 96,
            {Track(
                 {{0, Tempo(500000)}, {96, Tempo(250000)}, {0, Tempo(1000000)}, {0, EndOfTrack()}}),
             Track({{0, On(60)}, {288, Off(60)}, {0, EndOfTrack()}})}),
       {{3, 0}, {3, 1}},
       {{0, 0, 500000}, {96, 500, 250000}},
       1000,
       288,
       true,
       -1,
       false});

  // The bytes 62, 100 have no status of their own and take 0x90 from before the meta event. The
  // later 62, 0 takes 0x80 from the note-off, so there are 2 notes among the 6 events.
  f.push_back({"running status through a meta event",
               File(1, 96,
                    {conductorOnly, Track({{0, On(60)},
                                           {48, Text(1, "mark")},
                                           {48, Bytes({62, 100})},
                                           {96, Off(60)},
                                           {0, Bytes({62, 0})},
                                           {0, EndOfTrack()}})}),
               {{2, 0}, {6, 2}},
               {{0, 0, 500000}},
               1000,
               192,
               true,
               -1,
               true});

  // Four events are written and three expected, as the empty one is dropped.
  f.push_back(
      {"system exclusive of length 0 adds nothing",
       File(1, 96,
            {conductorOnly,
             Track({{0, Bytes({0xF0, 0x00})}, {0, On(60)}, {96, Off(60)}, {0, EndOfTrack()}})}),
       {{2, 0}, {3, 1}},
       {{0, 0, 500000}},
       500,
       96,
       true,
       -1,
       false});

  // The song ends with the note-off at tick 96, not with the end of track at tick 192, which would
  // be 1000 ms.
  f.push_back(
      {"end of track after a delta of 96",
       File(1, 96, {conductorOnly, Track({{0, On(60)}, {96, Off(60)}, {96, EndOfTrack()}})}),
       {{2, 0}, {3, 1}},
       {{0, 0, 500000}},
       500,
       96,
       true,
       -1,
       false});

  // Channel 2 speaks first and so becomes track 1 with its program change and two note events;
  // channel 0 becomes track 2. Name, tempo and end of track stay in track 0.
  f.push_back({"format 0: meta track, then channels in order of first events",
               File(0, 96,
                    {Track({{0, Text(3, "Song")},
                            {0, Tempo(500000)},
                            {0, Bytes({0xC2, 5})},
                            {0, On(64, 2)},
                            {0, On(48, 0)},
                            {96, Off(64, 2)},
                            {0, Off(48, 0)},
                            {0, EndOfTrack()}})}),
               {{3, 0}, {3, 1}, {2, 1}},
               {{0, 0, 500000}},
               500,
               96,
               true,
               -1,
               true});

  // With no meta event to hold, no extra track is put in front, so the notes are track 0.
  f.push_back({"one track without meta events or end of track ends with the file",
               File(1, 96, {Track({{0, On(60)}, {96, Off(60)}})}),
               {{2, 1}},
               {{0, 0, 500000}},
               500,
               96,
               true,
               -1,
               true});

  // Track 1 with 9 syllables is passed over, and of the two with 10 the lower index, 2, is taken.
  // Ten steps of 96 ticks at 500 ms make 5000 ms.
  f.push_back({"two tracks of 10 syllables: the first is the lyrics track",
               File(1, 96, {conductorOnly, Syllables(9, 0), Syllables(10, 10), Syllables(10, 20)}),
               {{2, 0}, {10, 0}, {11, 0}, {11, 0}},
               {{0, 0, 500000}},
               5000,
               960,
               true,
               2,
               true});

  // The count in the header is not binding: two tracks follow where 4 are named, and the file
  // still reads as valid.
  f.push_back({"header names more tracks than present",
               smf::Header(1, 4, 96) + conductorOnly +
                   Track({{0, On(60)}, {96, Off(60)}, {0, EndOfTrack()}}),
               {{2, 0}, {3, 1}},
               {{0, 0, 500000}},
               500,
               96,
               true,
               -1,
               false});

  // The 750000 from track 1 must come between the two tempos of track 0: 1000 ms up to tick 960,
  // 1500 ms more up to 1920, then 4 x 400 ms, together 4100 ms.
  f.push_back(
      {"tempo events in two tracks are put in tick order",
       File(1, 480,
            {Track({{0, Tempo(500000)}, {1920, Tempo(400000)}, {0, EndOfTrack()}}),
             Track({{0, On(60)}, {960, Tempo(750000)}, {2880, Off(60)}, {0, EndOfTrack()}})}),
       {{3, 0}, {4, 1}},
       {{0, 0, 500000}, {960, 1000, 750000}, {1920, 2500, 400000}},
       4100,
       3840,
       true,
       -1,
       true});

  // Both note events lie at tick 0, so the length is 0 in ticks and in milliseconds.
  f.push_back({"no length: read, but not valid",
               File(1, 96, {conductorOnly, Track({{0, On(60)}, {0, Off(60)}, {0, EndOfTrack()}})}),
               {{2, 0}, {3, 1}},
               {{0, 0, 500000}},
               0,
               0,
               false,
               -1,
               false});
  return f;
}

}  // namespace playback_fixtures
