// Reading one track chunk of the notation model into its event list.
#include <algorithm>
#include <limits>

#include "platform/core/TextFile.h"
#include "viewer/notation/MidiFile.h"
#include "viewer/notation/MidiFileError.h"
#include "viewer/notation/MidiFileReader.h"

namespace clefwarden {

namespace {

// The file is refused and the program goes on: no advice to restart it.
const QString kTrackHeaderMissing =
    QStringLiteral("Not supported MIDI file. Track header is missing.");

bool TextIs(const TByteAry& value, const char* text) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(value.data()),
                                 static_cast<qsizetype>(value.size())) == QByteArray(text);
}

// Start times stop at the largest 32-bit time rather than wrap round to negative ones.
int32_t AddTime(int32_t time, int32_t delta) {
  const int64_t sum = int64_t{time} + delta;
  return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                   : static_cast<int32_t>(sum);
}

// The length and data of a 0xF0, 0xF7 or 0xFF event; false when they run past the data.
bool ReadData(TMidiFileReader& reader, TMidiEvent& ev) {
  if (!reader.VarlenFits()) return false;
  const int32_t length = reader.ReadVarlen();
  if (length > reader.Remaining()) return false;
  ev.Value = reader.ReadBytes(length);
  ev.Metalength = length;
  return true;
}

enum class TRead {
  Whole,
  PastTheData,   // the event's bytes run past the end of the data
  DataAbove127,  // a data byte of a channel message has bit 7 set
};

// Decodes the event of `status` into `ev`.
TRead ReadEvent(TMidiFileReader& reader, int status, TMidiEvent& ev) {
  const int kind = status & 0xF0;
  if (status >= 0x80 && status < 0xF0) {
    const int needed = (kind == kEventProgramChange || kind == kEventChannelPressure) ? 1 : 2;
    if (reader.Remaining() < needed) return TRead::PastTheData;
    ev.EventFlag = static_cast<uint8_t>(kind);
    ev.Channel = static_cast<uint8_t>(status & 0x0F);
    uint8_t data[2] = {};
    for (int i = 0; i < needed; ++i) data[i] = reader.ReadByte();
    if ((data[0] | data[1]) & 0x80) return TRead::DataAbove127;
    switch (kind) {
      case kEventNoteOff:
      case kEventNoteOn:
        ev.Notenumber = data[0];
        ev.Velocity = data[1];
        break;
      case kEventKeyPressure:
        ev.Notenumber = data[0];
        ev.KeyPressure = data[1];
        break;
      case kEventControlChange:
        ev.ControlNum = data[0];
        ev.ControlValue = data[1];
        break;
      case kEventProgramChange:
        ev.Instrument = data[0];
        break;
      case kEventChannelPressure:
        ev.ChanPressure = data[0];
        break;
      default:  // pitch bend
        ev.PitchBend = static_cast<uint16_t>(data[0] << 8 | data[1]);
        break;
    }
    return TRead::Whole;
  }
  if (status == kEventSysEx || status == kEventSysExEscape) {
    ev.EventFlag = static_cast<uint8_t>(status);
    return ReadData(reader, ev) ? TRead::Whole : TRead::PastTheData;
  }
  if (status == kEventMeta) {
    if (reader.Remaining() < 1) return TRead::PastTheData;
    ev.EventFlag = kEventMeta;
    ev.Metaevent = reader.ReadByte();
    return ReadData(reader, ev) ? TRead::Whole : TRead::PastTheData;
  }
  throw EMidiFormat(QStringLiteral("Invalid MIDI file. Unknown MIDI event."), true);
}

}  // namespace

std::vector<TMidiEvent> TMidiFile::ParseTrackChunk(TMidiFileReader& reader, int32_t t) {
  std::vector<TMidiEvent> events;
  int32_t time = 0;
  TMidiEvent ev;
  int status = -1;  // none before the chunk's first status byte
  QString trackName = QStringLiteral("No Name");
  QByteArray karaokeText;

  if (reader.ReadAscii(4) != QLatin1String("MTrk")) throw ETrackHeaderMissing(kTrackHeaderMissing);
  const int32_t length = reader.ReadInt();
  const int64_t dataEnd = reader.GetOffset() + reader.Remaining();
  const int64_t chunkEnd = int64_t{reader.GetOffset()} + length;
  // A chunk that claims more than the data holds ends with the data.
  const int64_t end = std::min(chunkEnd, dataEnd);

  // Where reading stopped short of the chunk's end, and why.
  auto leaveOut = [&](int32_t from, const char* why) {
    Fmessages.push_back(
        {QStringLiteral("The MIDI file could not be read whole: track chunk %1 stops at tick %2 "
                        "(%3), and its last %4 bytes were left out.")
             .arg(t)
             .arg(time)
             .arg(QLatin1String(why))
             .arg(end - from),
         TMidiMessage::TBox::Message, false});
    // The chunks behind it are read from where they begin. A chunk that the end of the data
    // cut short takes the rest of it; when no data is left, the chunks that the header names
    // behind it are not there, which this message has said.
    reader.Skip(static_cast<int32_t>(std::min(chunkEnd, dataEnd) - reader.GetOffset()));
    if (reader.Remaining() == 0) FdataCutShort = true;
  };

  try {
    // Running status is set by channel messages only: after a meta event a data byte repeats
    // the channel message before it, as the player reads it; after a system-exclusive event
    // there is none.
    int runningStatus = -1;
    while (reader.GetOffset() < end) {
      const int32_t before = reader.GetOffset();
      if (!reader.VarlenFits()) {
        leaveOut(before, "an event runs past the end of the file");
        break;
      }
      const int32_t delta = reader.ReadVarlen();
      const int32_t timeBefore = time;
      time = AddTime(time, delta);
      ev.DeltaTime = delta;
      ev.StartTime = time;
      ev.Metaevent = 0;
      ev.Metalength = 0;
      ev.Value.clear();
      if (reader.Remaining() == 0) {
        time = timeBefore;
        leaveOut(before, "an event runs past the end of the file");
        break;
      }
      if (reader.Peek() & 0x80) {
        ev.HasEventflag = true;
        status = reader.ReadByte();
        if (status < kEventSysEx)
          runningStatus = status;
        else if (status != kEventMeta)
          runningStatus = -1;
      } else {
        status = runningStatus;
      }
      if (const TRead read = ReadEvent(reader, status, ev); read != TRead::Whole) {
        time = timeBefore;
        leaveOut(before, read == TRead::PastTheData ? "an event runs past the end of the file"
                                                    : "a data byte above 127");
        break;
      }

      if (ev.EventFlag == kEventMeta) {
        switch (ev.Metaevent) {
          case kMetaTimeSignature:
            if (ev.Metalength < 2) {
              ev.Numerator = 0;
              ev.Denominator = 4;
            } else {
              ev.Numerator = ev.Value[0];
              ev.Denominator = ev.Value[1] < 8 ? static_cast<uint8_t>(1u << ev.Value[1]) : 0;
            }
            break;
          case kMetaTempo:
            if (ev.Metalength != 3)
              throw EMidiFormat(
                  QStringLiteral("Invalid MIDI file. Meta Event Tempo length is not 3."));
            ev.Tempo = ev.Value[0] << 16 | ev.Value[1] << 8 | ev.Value[2];
            break;
          case kMetaTrackName:
            trackName =
                platform::DecodeCp1252(QByteArray(reinterpret_cast<const char*>(ev.Value.data()),
                                                  static_cast<qsizetype>(ev.Value.size())));
            FtrackNames[static_cast<size_t>(t)] = trackName;
            if (t == 1 && trackName == QLatin1String("Soft Karaoke")) FoundKaraokeId2 = true;
            break;
          case kMetaText:
            ApplyKaraokeRules(ev, t, trackName, karaokeText);
            break;
          default:
            break;
        }
      }
      events.push_back(ev);

      if (ev.EventFlag == kEventMeta && ev.Metaevent == kMetaEndOfTrack) {
        // Padding behind the end of the track is passed over when the chunk's end is in the data.
        if (chunkEnd <= dataEnd && chunkEnd > reader.GetOffset())
          reader.Skip(static_cast<int32_t>(chunkEnd - reader.GetOffset()));
        break;
      }
      if (reader.GetOffset() == before) break;
    }
    MergeLyricGroups(events);
  } catch (const EMidiFormat& e) {
    AddError(e.text, e.closeInvalidFirst);
  }
  return events;
}

void TMidiFile::ApplyKaraokeRules(TMidiEvent& ev, int32_t t, const QString& trackName,
                                  QByteArray& karaokeText) {
  const bool wordsTrack = trackName == QLatin1String("Words");
  if ((FoundKaraokeId || FoundKaraokeId2) && wordsTrack && (t == 1 || t == 2)) {
    if (FlyricsTrack == -1) FlyricsTrack = t;
    FoundKaraokeId = true;
    if (FlyricsTrack == t && ev.StartTime > 0) {
      ev.Metaevent = kMetaLyric;
      if (ev.Value.size() >= 2 && (ev.Value[0] == '/' || ev.Value[0] == '\\')) ev.Value[0] = 0x0A;
    }
    return;
  }
  if (t != 1 || ev.StartTime != 0) return;
  if (TextIs(ev.Value, "@KMIDI KARAOKE FILE")) FoundKaraokeId = true;
  if (!FoundKaraokeId && FtrackNames[0] == QLatin1String("Meta") && wordsTrack) {
    karaokeText.append(reinterpret_cast<const char*>(ev.Value.data()),
                       static_cast<qsizetype>(ev.Value.size()));
    if (karaokeText.contains("@L") && karaokeText.contains("@T")) FoundKaraokeId = true;
  }
}

void MergeLyricGroups(std::vector<TMidiEvent>& events) {
  std::vector<TMidiEvent> merged;
  merged.reserve(events.size());
  bool firstLyric = true;
  size_t opener = 0;
  bool groupOpen = false;
  TByteAry kept;
  auto closeGroup = [&] {
    if (!groupOpen || kept.empty()) return;
    TMidiEvent& e = merged[opener];
    e.Value.insert(e.Value.end(), kept.begin(), kept.end());
    e.Metalength = static_cast<int32_t>(e.Value.size());
    kept.clear();
  };
  for (TMidiEvent& e : events) {
    if (!e.IsLyric()) {
      merged.push_back(std::move(e));
      continue;
    }
    if (groupOpen && e.StartTime == merged[opener].StartTime) {
      kept.insert(kept.end(), e.Value.begin(), e.Value.end());
      continue;
    }
    closeGroup();
    if (firstLyric) {
      firstLyric = false;
      if (!e.Value.empty() && e.Value[0] == 0x0A) {
        e.Value.erase(e.Value.begin());
        e.Metalength = static_cast<int32_t>(e.Value.size());
      }
    }
    opener = merged.size();
    groupOpen = true;
    merged.push_back(std::move(e));
  }
  closeGroup();
  events = std::move(merged);
}

}  // namespace clefwarden
