// Song length and statistics.
#include "midiexport/sequence/model/SongReports.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

namespace midiseq {

namespace {

// Each event's Ticks is the delay since the event before it, so the sum of the delays is the
// length of the track.
uint64_t TrackTicks(const Chunk& track) {
  uint64_t sum = 0;
  for (const Command& e : track.Data) sum += e.Ticks;
  return sum;
}

QString Padded(uint64_t v, int digits) {
  return QStringLiteral("%1").arg(v, digits, 10, QChar(u'0'));
}

template <class Key>
void AppendSection(QStringList& lines, const char* title, const char* heading,
                   const std::map<Key, uint64_t>& counts) {
  lines << QString::fromLatin1(title) << QString::fromLatin1(heading);
  // The map hands out its keys in ascending order, so the lines need no sort.
  for (const auto& [key, count] : counts)
    lines << QString::number(key) + QStringLiteral(": ") + QString::number(count);
}

}  // namespace

uint64_t TotalTicks(const ChunkList& chunks, const SongVarStore& vars) {
  uint16_t type = 0;
  // A text that is only partly a number, such as "1x", also gives 0: GetVar writes 1 to `type` but
  // returns false.
  if (!vars.GetVar(QStringLiteral("MIDIType"), type)) return 0;
  uint64_t total = 0;
  switch (type) {
    case 0:
      if (!chunks.empty()) total = TrackTicks(chunks[0]);
      break;
    case 1:
      // The tracks of type 1 play at the same time, so the song ends with the longest of them.
      for (const Chunk& c : chunks) total = std::max(total, TrackTicks(c));
      break;
    case 2:
      for (const Chunk& c : chunks) total += TrackTicks(c);
      break;
  }
  return total;
}

QString FormatSongTime(uint64_t ms) {
  // Hours have no modulo and can pass 99; the other fields wrap. 3723004 ms gives 01:02:03.004.
  return Padded(ms / 3600000, 2) + u':' + Padded(ms / 60000 % 60, 2) + u':' +
         Padded(ms / 1000 % 60, 2) + u'.' + Padded(ms % 1000, 3);
}

QString SongLengthReport(uint64_t ticks, int8_t smpte, uint16_t division) {
  uint64_t ms = 0;
  if (smpte >= 0 && division > 0) {
    // 960 ticks at a division of 480 are 2 quarter notes, hence 1000 ms.
    const double exact = std::nearbyint(double(ticks) / double(division) * 500.0);
    // A length beyond what 64 bits hold shows as the largest one.
    constexpr double kLimit = 18446744073709551616.0;  // 2^64
    // The limit is tested before the cast because converting a double of 2^64 or more to uint64_t
    // is undefined.
    ms = exact >= kLimit ? UINT64_MAX : uint64_t(exact);
  }
  return QStringLiteral("Total ticks: ") + QString::number(ticks) + QStringLiteral("\nTime: ") +
         FormatSongTime(ms);
}

QString SongStatistics(const ChunkList& chunks) {
  std::map<uint64_t, uint64_t> deltas;
  std::map<int, uint64_t> kinds;
  std::map<int, uint64_t> notes;
  for (const Chunk& c : chunks) {
    for (const Command& e : c.Data) {
      if (e.Ticks != 0) ++deltas[e.Ticks];
      const int kind = e.Status >> 4;
      ++kinds[kind];
      // A note-on with velocity 0 ends a note by MIDI convention: it counts as an event but not as
      // a note.
      if (kind == 9 && e.BParm2 > 0) ++notes[e.BParm1];
    }
  }
  QStringList lines;
  AppendSection(lines, "Ticks statistics:", "Delta | Count", deltas);
  lines << QString();
  AppendSection(lines, "Event statistics:", "Event | Count", kinds);
  lines << QString();
  AppendSection(lines, "Note statistics:", "Note | Count", notes);
  return lines.join(u'\n');
}

}  // namespace midiseq
