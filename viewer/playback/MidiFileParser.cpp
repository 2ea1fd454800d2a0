/*
 * Turns the bytes of a Standard MIDI File into a TParseResult in one forward pass. ParseMidiFile
 * checks the header, then hands one TByteReader from track to track, so a track starts where the
 * one before it stopped. ReadTrackEvents gives the events it keeps to TMidiTrack::AddEvent and
 * appends to a tempo map and a time signature that the tracks share. TimeTempoMap runs last, since
 * it needs the finished map, the time division and the length in ticks.
 */
#include "viewer/playback/MidiFileParser.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "platform/core/Numbers.h"

namespace clefwarden::playback {

namespace {

// Microseconds per quarter note, 120 quarters a minute; holds until the first tempo event.
constexpr uint32_t kDefaultTempo = 500000;
// Ticks stop at the largest signed 32-bit tick rather than wrap round, as in the notation model.
constexpr uint32_t kLastTick = std::numeric_limits<int32_t>::max();

// The sum is made in 64 bits, so it cannot wrap before it is capped: tick 2147483000 plus delta
// 1000 gives 2147483647.
uint32_t AddTicks(uint32_t tick, uint64_t delta) {
  return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{tick} + delta, kLastTick));
}
// 12 bytes of RIFF header and 8 of chunk header; the MIDI data is expected right there, not
// searched for.
constexpr int64_t kRiffDataStart = 20;

// Reads forward through the file image. A read that would run past the data reads nothing.
class TByteReader {
 public:
  // Keeps a pointer into data, which must outlive the reader.
  explicit TByteReader(const QByteArray& data)
      : data_(reinterpret_cast<const uint8_t*>(data.constData())), size_(data.size()) {}

  int64_t Position() const { return pos_; }
  // Held to the end, so that size_ - pos_ in the reads does not go below 0.
  void Seek(int64_t pos) { pos_ = std::min(pos, size_); }
  // Only valid after a byte has been read.
  void StepBack() { --pos_; }
  // The read position has reached the file's last byte or gone past it.
  bool AtLastByte() const { return pos_ >= size_ - 1; }

  bool Read(void* dst, int64_t count) {
    if (count > size_ - pos_) return false;
    std::copy_n(data_ + pos_, count, static_cast<uint8_t*>(dst));
    pos_ += count;
    return true;
  }
  bool ReadByte(uint8_t& b) { return Read(&b, 1); }
  // The count is compared unsigned before it is narrowed, so a huge length from the file fails
  // here. The bytes are copied, and the event does not depend on the file image.
  bool ReadBytes(QByteArray& dst, uint64_t count) {
    if (count > static_cast<uint64_t>(size_ - pos_)) return false;
    dst = QByteArray(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(count));
    pos_ += static_cast<int64_t>(count);
    return true;
  }
  // Takes at most 4 bytes, the size of buf; value is untouched when the read fails.
  bool ReadBigEndian(uint32_t& value, int bytes) {
    uint8_t buf[4];
    if (!Read(buf, bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | buf[i];
    return true;
  }

  // Up to 5 bytes of 7 bits, most significant first. The file's last byte is never read as part
  // of a length: a file ending with FF 2F 00 ends exactly there.
  uint64_t ReadVarLen() {
    // The bytes 81 48 give (1 << 7) | 0x48 = 200. With nothing left to read the result is 0.
    uint64_t value = 0;
    for (int i = 0; i < 5 && pos_ < size_ - 1; ++i) {
      const uint8_t b = data_[pos_++];
      value = (value << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) break;
    }
    return value;
  }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t pos_ = 0;
};

struct TTrackReadState {
  TReadFailure failure = TReadFailure::None;
  int64_t failurePosition = 0;
  uint32_t finalTick = 0;
};

// Reads one track's events up to its end-of-track event, or up to the end of the data.
TTrackReadState ReadTrackEvents(TByteReader& in, TMidiTrack& track, TTempoMap& tempoMap,
                                TTimeSig& timeSig) {
  TTrackReadState state;
  // 0 stands for none, as a real status byte has its top bit set.
  uint8_t runningStatus = 0;
  uint32_t tick = 0;
  bool continuationExpected = false;
  bool endOfTrack = false;
  do {
    const uint64_t delta = in.ReadVarLen();
    uint8_t b = 0;
    // Data that ends between events ends the track without a failure.
    if (!in.ReadByte(b)) break;
    // After an unfinished system-exclusive message only 0xF7 may follow; even a meta event fails
    // here.
    if (continuationExpected && b != 0xF7) {
      state.failure = TReadFailure::SysExContinue;
      state.failurePosition = in.Position();
      return state;
    }
    uint8_t status = b;
    if (b < 0x80) {
      if (runningStatus == 0) {
        state.failure = TReadFailure::StatusRequired;
        state.failurePosition = in.Position();
        return state;
      }
      // The byte is already the first data byte, so it is given back to be read as Data1. In 90 3C
      // 40 00 3E 40 the 3E starts a second 0x90 event.
      in.StepBack();
      status = runningStatus;
    } else if (b <= 0xEF) {
      runningStatus = b;
    } else if (b <= 0xF7) {
      // System exclusive and system common messages end running status; 0xF8 and above, meta
      // events included, leave it standing.
      runningStatus = 0;
    }

    const uint32_t eventTick = AddTicks(tick, delta);
    auto event = std::make_unique<TMidiEvent>();
    event->Event = status;
    event->Positon = eventTick;
    // An event whose data runs past the end of the file ends the track before it.
    bool complete = true;
    bool keep = true;
    if (status < 0xF0) {
      complete = in.ReadByte(event->Data1);
      // Program change (0xC0) and channel pressure (0xD0) have one data byte, the other channel
      // messages two.
      if (complete && (status < 0xC0 || status > 0xDF)) complete = in.ReadByte(event->Data2);
      // A note-on with velocity 0 is a note-off and does not count.
      if (complete && (status & 0xF0) == 0x90 && event->Data2 > 0) track.AddNote();
    } else if (status == 0xFF) {
      complete = in.ReadByte(event->Data1) && in.ReadBytes(event->Msg, in.ReadVarLen());
      if (complete && event->Data1 == 0x2F) {
        endOfTrack = true;
      } else if (complete && event->Data1 == 0x51) {
        const auto& m = event->Msg;
        if (m.size() < 3) {
          keep = false;  // no tempo to take: ignored altogether
        } else if (!tempoMap.empty() && tempoMap.back().TickPos == eventTick) {
          // keep = false leaves the event out of the track as well as out of the map.
          keep = false;  // a second tempo at one tick is dropped
        } else {
          // Three bytes, most significant first: 07 A1 20 is 500000.
          const uint32_t tempo = (uint32_t(uint8_t(m[0])) << 16) | (uint32_t(uint8_t(m[1])) << 8) |
                                 uint32_t(uint8_t(m[2]));
          // Makes the map begin at tick 0 even if the first tempo comes later; the times stay 0
          // until TimeTempoMap fills them in.
          if (tempoMap.empty() && eventTick > 0) tempoMap.push_back({0, 0, kDefaultTempo});
          tempoMap.push_back({eventTick, 0, tempo});
        }
      } else if (complete && event->Data1 == 0x58 && event->Msg.size() >= 2 &&
                 event->Msg.size() <= 4) {
        const auto& m = event->Msg;
        const uint8_t exponent = uint8_t(m[1]);
        timeSig.Numerator = uint8_t(m[0]);
        // The file stores a power of two: exponent 3 gives 8. From exponent 8 on the result no
        // longer fits a byte and becomes 0.
        timeSig.Denominator = exponent < 8 ? uint8_t(1u << exponent) : 0;
        if (m.size() > 2) timeSig.Metronome = uint8_t(m[2]);
        if (m.size() > 3) timeSig.Notes = uint8_t(m[3]);
      }
    } else if (status >= 0xF8) {
      // the status alone
    } else if (status >= 0xF1 && status <= 0xF6) {
      if (status == 0xF1 || status == 0xF3) {
        complete = in.ReadByte(event->Data1);
      } else if (status == 0xF2) {
        complete = in.ReadByte(event->Data1) && in.ReadByte(event->Data2);
      }
    } else {  // 0xF0, 0xF7: system exclusive and its continuation
      const uint64_t length = in.ReadVarLen();
      if (length == 0) {
        keep = false;
      } else {
        complete = in.ReadBytes(event->Msg, length);
        if (complete) {
          // Length 0 was handled above, so back() has a byte to look at.
          const bool endsWithF7 = uint8_t(event->Msg.back()) == 0xF7;
          if (status == 0xF0 && !endsWithF7) continuationExpected = true;
          if (status == 0xF7 && endsWithF7) continuationExpected = false;
        }
      }
    }
    // The half-read event is dropped and its delta does not count towards the track's length.
    if (!complete) break;
    // The track's length leaves out the delta before its end.
    if (!endOfTrack) tick = eventTick;
    // Even an event that is not kept has moved tick, because later deltas count from it.
    if (keep) track.AddEvent(std::move(event));
  } while (!endOfTrack && !in.AtLastByte());
  state.finalTick = tick;
  return state;
}

// Sorts the map by tick, gives every entry its time and returns the duration in milliseconds.
uint32_t TimeTempoMap(TTempoMap& map, uint16_t tickUnit, uint16_t ticksPerQuarter,
                      uint32_t playTicks) {
  const long double tpq = ticksPerQuarter;
  const long double length = playTicks;
  // Tempo events of several tracks arrive track after track, not in tick order.
  std::stable_sort(map.begin(), map.end(),
                   [](const TTempoData& a, const TTempoData& b) { return a.TickPos < b.TickPos; });
  // Noted before the default entry goes in, which would hide that the file had no tempo.
  const bool noTempo = map.empty();
  if (noTempo) map.push_back({0, 0, kDefaultTempo});

  // SMPTE ticks have a fixed length, so tempo plays no part: at 1000 ticks per second, tick 500 is
  // at 500 ms.
  if (tickUnit != 0) {
    for (auto& entry : map) entry.TimePos = RoundToUnsigned(entry.TickPos / tpq * 1000);
    return RoundToUnsigned(length / tpq * 1000);
  }
  if (noTempo) return RoundToUnsigned(length / tpq * 500);
  // A single entry lies at tick 0, because a later first tempo gets a default entry before it.
  if (map.size() == 1) {
    map[0].TimePos = 0;
    return RoundToUnsigned(length / tpq * map[0].Tempo / 1000);
  }
  // The running sum stays unrounded, so rounding errors do not add up from entry to entry. With
  // 480 ticks per quarter, tempo 500000 at tick 0, 250000 at tick 960 and a length of 1920, the
  // second entry is at 1000 ms and the duration is 1500 ms.
  long double sum = map[0].TickPos == 0 ? 0 : map[0].TickPos / tpq * 500;
  map[0].TimePos = RoundToUnsigned(sum);
  for (size_t i = 0; i + 1 < map.size(); ++i) {
    sum +=
        (static_cast<long double>(map[i + 1].TickPos) - map[i].TickPos) / tpq * map[i].Tempo / 1000;
    map[i + 1].TimePos = RoundToUnsigned(sum);
  }
  // Without this test a last tempo beyond the length would take time off the sum.
  if (playTicks > map.back().TickPos)
    sum += (length - map.back().TickPos) / tpq * map.back().Tempo / 1000;
  return RoundToUnsigned(sum);
}

}  // namespace

uint32_t RoundToUnsigned(long double v) {
  // Written as a negation so that NaN gives 0 too.
  if (!(v > 0)) return 0;
  // Capped before the cast, which is undefined for values outside the target type.
  if (v >= static_cast<long double>(std::numeric_limits<uint32_t>::max()))
    return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(platform::Round(v));
}

// Tracks read before a failure stay in the result, so the caller must look at Failure first.
TParseResult ParseMidiFile(const QByteArray& Data) {
  TParseResult r;
  r.FileSize = Data.size();
  TByteReader in(Data);

  char id[4] = {};
  bool ok = in.Read(id, 4);
  if (ok && QByteArray(id, 4) == "RIFF") {
    in.Seek(kRiffDataStart);
    ok = in.Read(id, 4);
  }
  uint32_t headerLength = 0, format = 0, trackCount = 0;
  uint8_t division[2] = {};
  ok = ok && QByteArray(id, 4) == "MThd" && in.ReadBigEndian(headerLength, 4) &&
       headerLength == 6 && in.ReadBigEndian(format, 2) && in.ReadBigEndian(trackCount, 2) &&
       in.Read(division, 2);
  if (!ok) {
    r.Failure = TReadFailure::Header;
    return r;
  }
  r.Format = uint16_t(format);
  r.HeaderTrackCount = uint16_t(trackCount);
  if (division[0] & 0x80) {
    r.TickUnit = 1;  // SMPTE: frames per second times ticks per frame
    // The high byte is the negative frame rate in two's complement: E7 28 gives (128 - 103) * 40 =
    // 1000 ticks per second.
    r.TicksPerQuarter = uint16_t((128 - (division[0] & 0x7F)) * division[1]);
  } else {
    r.TickUnit = 0;
    r.TicksPerQuarter = uint16_t((division[0] << 8) | division[1]);
  }

  bool karaokeId = false;
  bool karaokeId2 = false;
  uint32_t lastFinalTick = 0;
  uint32_t largestFinalTick = 0;
  for (uint32_t i = 0; i < trackCount; ++i) {
    if (!in.Read(id, 4) || QByteArray(id, 4) != "MTrk") {
      r.Failure = TReadFailure::TrackId;
      return r;
    }
    auto owned = std::make_unique<TMidiTrack>();
    TMidiTrack& track = *owned;
    track.SetFoundKaraokeIds(karaokeId, karaokeId2);
    // The track object stays where it is when its owner moves, so the reference remains good.
    r.Tracks.push_back(std::move(owned));
    // The chunk length is not trusted: events are read up to the end-of-track event.
    uint32_t chunkLength = 0;
    if (in.ReadBigEndian(chunkLength, 4)) {
      const TTrackReadState state = ReadTrackEvents(in, track, r.TempoMap, r.TimeSignature);
      if (state.failure != TReadFailure::None) {
        r.Failure = state.failure;
        r.FailurePosition = state.failurePosition;
        return r;
      }
      lastFinalTick = state.finalTick;
      largestFinalTick = std::max(largestFinalTick, state.finalTick);
    } else {
      // Fewer than 4 bytes are left: they are skipped, and the track stays in the list without
      // events.
      in.Seek(r.FileSize);
      lastFinalTick = 0;
    }
    // A file with fewer tracks than its header announces ends here without failure; another round
    // would report TrackId.
    if (in.AtLastByte()) break;
    // What this track shows takes effect from the next one on, through SetFoundKaraokeIds.
    if (track.FoundKaraokeId())
      karaokeId = true;
    else if (i == 1 && track.TrackName() == "Soft Karaoke")
      karaokeId2 = true;
  }

  r.PlayTicks = r.Format == 0 ? lastFinalTick : largestFinalTick;
  // Has to come before TimeTempoMap, which divides by this value. SMPTE time with 0 ticks per
  // frame ends here as well.
  if (r.TicksPerQuarter == 0) {
    r.Failure = TReadFailure::ZeroDivision;
    return r;
  }
  r.Duration = TimeTempoMap(r.TempoMap, r.TickUnit, r.TicksPerQuarter, r.PlayTicks);
  return r;
}

QString ReadErrorText(const TParseResult& Result, const QString& FileName) {
  const QString name = QFileInfo(FileName).fileName();
  switch (Result.Failure) {
    case TReadFailure::Header:
      return QStringLiteral("Invalid MIDI header ") + name;
    case TReadFailure::TrackId:
      return QStringLiteral("Invalid MIDI track ID. File not opened: ") + name;
    case TReadFailure::SysExContinue:
      return QStringLiteral("Expected system exclusive continue byte at,\r\n\r\n%1")
          .arg(Result.FailurePosition);
    case TReadFailure::StatusRequired:
      return QStringLiteral("Status byte required at,\r\n\r\n%1").arg(Result.FailurePosition);
    case TReadFailure::None:
    case TReadFailure::ZeroDivision:
      break;
  }
  return {};
}

}  // namespace clefwarden::playback
