// The overlays of the event view profiles and the instrument names by profile.
#include "midiexport/sequence/text/ViewProfiles.h"

#include "midiexport/sequence/text/Ansi.h"
#include "midiexport/sequence/text/MidiNames.h"

namespace midiseq {

namespace {

// Compares the whole profile text, with case, so a profile matches only in the exact lower-case
// spelling used by the callers below.
bool Is(const QByteArray& profile, const char* name) {
  return profile == name;
}

bool IsOneOf(const QByteArray& profile, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (profile == n) return true;
  return false;
}

// A missing or non-numeric variable counts as absent.
bool ReadInt(const SongVarStore& vars, const QString& key, int32_t& value) {
  return vars.GetVar(key, value);
}

// Tests only that the variable is there; the text read along with it is dropped. The instrument
// functions use it to tell whether a song has its own "herad" instruments.
bool Exists(const SongVarStore& vars, const QString& key) {
  QString text;
  return vars.GetVar(key, text);
}

// The result of GetVar is ignored on purpose: the text starts out empty, and an empty name means
// that none is shown.
QString ReadText(const SongVarStore& vars, const QString& key) {
  QString text;
  vars.GetVar(key, text);
  return text;
}

// Leaves the parenthesis open. The caller must close it, either with Velocity(), whose text starts
// with ")", or with a plain ")" where no velocity is shown. Key 60 at velocity 100 thus gives
// "Note = 60 (", the note name, then "), velocity = 100".
QString KeyText(uint8_t n) {
  return QStringLiteral("Note = %1 (").arg(n) + GetNoteName(n);
}

QString Velocity(uint8_t v) {
  return QStringLiteral("), velocity = %1").arg(v);
}

// " (Bass drum)" and the like for a note of a percussion voice while the rhythm state is on.
QString DrumSuffix(const QByteArray& profile, uint8_t status, bool rhythm) {
  static const char* kVoices[5] = {"Bass drum", "Snare drum", "Tom tom", "Top cymbal",
                                   "Hi-hat cymbal"};
  // With the rhythm state off the percussion channels play ordinary notes, so an empty suffix
  // leaves the cell text as it is.
  if (!rhythm) return {};
  const int c = status & 15;
  // The five voices sit on consecutive channel indexes, 11 to 15 for "cmf" and 6 to 10 for the
  // other profiles that call this. Status 0x99 under "rol" gives channel 9, so 9 - 6 = 3 selects
  // "Top cymbal"; under "cmf" the same status is below 11 and gets no suffix.
  const int first = Is(profile, "cmf") ? 11 : 6;
  if (c < first || c > first + 4) return {};
  return QStringLiteral(" (") + QString::fromLatin1(kVoices[c - first]) + QStringLiteral(")");
}

// True when the event has exactly `size` data bytes and they begin with `prefix`. Both the stated
// length and the stored bytes are checked, so a caller may index up to size - 1 afterwards. The
// prefix must not be longer than `size`, as the loop has no bound of its own.
bool DataIs(const Command& e, std::initializer_list<int> prefix, size_t size) {
  if (e.Len != size || e.DataArray.size() < size) return false;
  size_t i = 0;
  for (int b : prefix)
    if (e.DataArray[i++] != b) return false;
  return true;
}

// Gives the event text for a controller number that has an AIL meaning, or an empty string for the
// rest, which tells OverlayXmi to keep the standard text.
QString XmiController(uint8_t n) {
  if (n >= 32 && n <= 46) {
    static const char* kQueued[5] = {"sysex start address MSB", "sysex start address KSB",
                                     "sysex start address LSB", "sysex data byte",
                                     "final sysex data byte"};
    // The 15 controllers from 32 to 46 form three queues of five. Controller 38 gives (38 - 32) /
    // 5 = queue 1 and a remainder of 1, the second name in the table.
    const int queue = (n - 32) / 5;
    return QStringLiteral("Control: AIL %1 (queue %2)")
        .arg(QString::fromLatin1(kQueued[(n - 32) % 5]))
        .arg(queue);
  }
  static const char* kNamed[] = {"Rhythm Setup Timbre",    "MT-32 Patch Reverb SW",
                                 "MT-32 Pitch Bend range", "MT-32 Reverb Mode",
                                 "MT-32 Reverb Time",      "MT-32 Reverb Level"};
  // The bounds here and in the next range match the table sizes, six and eleven entries. Widening
  // a range without adding names would read past the end of its table.
  if (n >= 58 && n <= 63)
    return QStringLiteral("Control: AIL ") + QString::fromLatin1(kNamed[n - 58]);
  static const char* kHigh[] = {"Channel Release",   "Channel Lock",  "Voice Protection",
                                "Timbre Protection", "Select Bank",   "Indirect Prefix",
                                "Loop Start",        "Loop End",      "Clear Beat Count",
                                "Callback Trigger",  "Sequence Index"};
  if (n >= 110 && n <= 120)
    return QStringLiteral("Control: AIL ") + QString::fromLatin1(kHigh[n - 110]);
  return {};
}

void OverlayXmi(const Command& e, EventRow& row) {
  switch (e.Status & 0xF0) {
    case 0x80:
      row[kData] = QStringLiteral("Ignored");
      return;
    case 0x90:
      row[kEvent] = QStringLiteral("Play Note");
      // Appends to the standard note text instead of replacing it. The duration comes from Len
      // because note-ons of this profile carry their own length and need no note-off.
      row[kData] += QStringLiteral(", duration = %1").arg(e.Len);
      return;
    case 0xB0:
      if (QString text = XmiController(e.BParm1); !text.isEmpty()) row[kEvent] = text;
      return;
  }
  if (e.Status == kMetaStatus && e.BParm1 == 0x51) row[kData] += QStringLiteral(" (ignored)");
}

void OverlayRol(const Command& e, EventRow& row, bool rhythm) {
  const QByteArray profile = "rol";
  if ((e.Status & 0xF0) == 0x90) {
    // Key 0 leaves the data cell empty. Other keys are shown without a velocity, so the
    // parenthesis is closed here.
    row[kData] = e.BParm1 == 0 ? QString()
                               : KeyText(e.BParm1) + QStringLiteral(")") +
                                     DrumSuffix(profile, e.Status, rhythm);
    return;
  }
  // The checks on length and stored bytes come before the switch, which reads the first data byte.
  // That byte selects the kind of system event; an unlisted value leaves the row unchanged.
  if (e.Status != kMetaStatus || e.BParm1 != 0x7F || e.Len < 2 || e.DataArray.empty()) return;
  switch (e.DataArray[0]) {
    case 0:
      row[kEvent] = QStringLiteral("System: Set Tempo");
      break;
    case 1: {
      row[kEvent] = QStringLiteral("System: Set Timbre");
      QByteArray name;
      // The name starts after the kind byte and ends at the first zero byte or at the end of the
      // data, so an unterminated name is still read within bounds.
      for (size_t i = 1; i < e.DataArray.size() && e.DataArray[i] != 0; ++i)
        name.append(char(e.DataArray[i]));
      row[kData] = QStringLiteral("Name = ") + FromAnsi(name);
      break;
    }
    case 2:
      row[kEvent] = QStringLiteral("System: Set Volume");
      break;
    case 3:
      row[kEvent] = QStringLiteral("System: Set Pitch");
      break;
  }
}

void OverlayMus(const QByteArray& profile, const Command& e, EventRow& row, bool rhythm) {
  const uint8_t n = e.BParm1, v = e.BParm2;
  switch (e.Status & 0xF0) {
    case 0x80:
      // Only "ims" reads a 0x80 event with a velocity above 0 as a retrigger; under "mus" the
      // event cell keeps its standard text.
      if (Is(profile, "ims") && v > 0) row[kEvent] = QStringLiteral("Note Retrigger");
      // A key of 0 stands for no key here, so only the velocity is shown. The drum suffix goes
      // after either form.
      row[kData] = (n == 0 ? QStringLiteral("Velocity = %1").arg(v) : KeyText(n) + Velocity(v)) +
                   DrumSuffix(profile, e.Status, rhythm);
      return;
    case 0x90:
      row[kData] = KeyText(n) + Velocity(v) + DrumSuffix(profile, e.Status, rhythm);
      return;
    case 0xA0:
      row[kEvent] = QStringLiteral("Volume Change");
      row[kData] = QStringLiteral("Value = %1").arg(n);
      return;
  }
  // The full status is compared here because the switch above looks only at the high four bits,
  // which 0xF0 and 0xFC share.
  if (e.Status == 0xF0 && e.Len == 5 && !e.DataArray.empty() && e.DataArray[0] == 127)
    row[kEvent] = QStringLiteral("System: Set Speed");
  if (e.Status == 0xFC) row[kEvent] = QStringLiteral("System: Song End");
}

void OverlayMdi(const Command& e, EventRow& row, bool& rhythm) {
  const QByteArray profile = "mdi";
  const uint8_t n = e.BParm1, v = e.BParm2;
  switch (e.Status & 0xF0) {
    case 0x80:
      row[kData] = (n > 0 ? KeyText(n) + Velocity(v) : QStringLiteral("Velocity = %1").arg(v)) +
                   DrumSuffix(profile, e.Status, rhythm);
      return;
    case 0x90:
      row[kData] = KeyText(n) + Velocity(v) + DrumSuffix(profile, e.Status, rhythm);
      return;
    case 0xD0:
      row[kEvent] = QStringLiteral("Volume Change");
      row[kData] = QStringLiteral("Value = %1").arg(n);
      return;
  }
  const bool carrier = e.Status == 0xF0 || (e.Status == kMetaStatus && e.BParm1 == 0x7F);
  // The same six-byte block counts whether it arrives as a 0xF0 event or as a 0x7F meta event. Its
  // last byte turns the rhythm state off with 0 and on with 1; other values keep the state. The
  // row's own text is not touched, only the drum suffixes of later notes.
  if (carrier && DataIs(e, {0, 0, 63, 0, 2}, 6)) {
    if (e.DataArray[5] == 0) rhythm = false;
    if (e.DataArray[5] == 1) rhythm = true;
  }
}

void OverlaySop(const Command& e, EventRow& row, bool rhythm) {
  const uint8_t n = e.BParm1, v = e.BParm2;
  if ((e.Status & 0xF0) == 0x90) {
    row[kEvent] = QStringLiteral("Play Note");
    row[kData] = KeyText(n) + QStringLiteral(")") + DrumSuffix("sop", e.Status, rhythm) +
                 QStringLiteral(", duration = %1").arg(e.Len);
    return;
  }
  if ((e.Status & 0xF0) != 0xB0) return;
  const QString value = QStringLiteral("Value = %1").arg(v);
  switch (n) {
    case 7:
      row[kEvent] = QStringLiteral("Volume Change");
      row[kData] = value;
      break;
    case 9:
      row[kEvent] = QStringLiteral("Pitch Change");
      // The value is a percentage with 100 as its zero point: 120 reads "+20%", 100 reads "0%" and
      // 80 reads "-20%". The plus sign is written by hand because number formatting adds only a
      // minus.
      row[kData] = v > 100 ? QStringLiteral("Value = +%1%").arg(v - 100)
                           : QStringLiteral("Value = %1%").arg(int(v) - 100);
      break;
    case 10:
      row[kEvent] = QStringLiteral("Set Panning");
      row[kData] = v == 0     ? QStringLiteral("Left")
                   : v == 64  ? QStringLiteral("Middle")
                   : v == 127 ? QStringLiteral("Right")
                              : value;
      break;
    case 16:
      row[kEvent] = QStringLiteral("Global Volume");
      row[kData] = value;
      break;
    case 17:
      row[kEvent] = QStringLiteral("Change Tempo");
      row[kData] = value + QStringLiteral(" BPM");
      break;
    case 18:
      row[kEvent] = QStringLiteral("Special Event");
      row[kData] = value;
      break;
  }
}

void OverlayCmf(const Command& e, EventRow& row, bool& rhythm) {
  const uint8_t n = e.BParm1, v = e.BParm2;
  const int kind = e.Status & 0xF0;
  if (kind == 0x80 || kind == 0x90) {
    row[kData] = KeyText(n) + Velocity(v) + DrumSuffix("cmf", e.Status, rhythm);
    return;
  }
  if (kind != 0xB0) return;
  switch (n) {
    case 99: {
      row[kEvent] = QStringLiteral("Control: Amplitude+Vibrato Depth");
      static const char* kDepths[4] = {
          "Amplitude = 1 dB, vibrato = 7 cents", "Amplitude = 1 dB, vibrato = 14 cents",
          "Amplitude = 4.8 dB, vibrato = 7 cents", "Amplitude = 4.8 dB, vibrato = 14 cents"};
      // The value indexes the table: bit 1 picks the amplitude and bit 0 the vibrato, so 2 reads
      // 4.8 dB and 7 cents. From 4 up there is no entry, and the standard data text stays.
      if (v < 4) row[kData] = QString::fromLatin1(kDepths[v]);
      break;
    }
    case 102:
      row[kEvent] = QStringLiteral("Control: Set Marker Byte");
      break;
    case 103:
      row[kEvent] = QStringLiteral("Control: Rhythm Mode");
      row[kData] = v == 0 ? QStringLiteral("Off") : QStringLiteral("On");
      // Changes the caller's state, so notes in the rows after this one gain or lose their drum
      // names.
      rhythm = v > 0;
      break;
    case 104:
    case 105:
      row[kEvent] = n == 104 ? QStringLiteral("Control: Transpose Up")
                             : QStringLiteral("Control: Transpose Down");
      // The two ends have their own words; a value between them is shown as a fraction, such as
      // "64/128 semitones" for 64.
      row[kData] = v == 0     ? QStringLiteral("Not transposed")
                   : v == 127 ? QStringLiteral("Full semitone")
                              : QStringLiteral("%1/128 semitones").arg(v);
      break;
  }
}

void OverlayHerad(const SongVarStore& vars, const Command& e, EventRow& row) {
  int32_t v2 = 0;
  // Without a positive HERAD_V2 the row keeps its standard text. With one, note-offs are shown by
  // key alone, with no velocity.
  if (!ReadInt(vars, QStringLiteral("HERAD_V2"), v2) || v2 <= 0) return;
  if ((e.Status & 0xF0) == 0x80) row[kData] = KeyText(e.BParm1) + QStringLiteral(")");
}

}  // namespace

// Channel index 9 means drums only where the profile has no instruments of its own. The five
// listed profiles say "Instrument" on every channel, and "herad" does so once its first instrument
// variable exists.
QString GetInstType(const QByteArray& profile, const SongVarStore& vars, uint8_t chn) {
  if (IsOneOf(profile, {"mus", "ims", "mdi", "sop", "cmf"})) return QStringLiteral("Instrument");
  if (Is(profile, "herad") && Exists(vars, QStringLiteral("HERAD_Inst#0")))
    return QStringLiteral("Instrument");
  return chn == 9 ? QStringLiteral("Drum Kit") : QStringLiteral("Instrument");
}

QString GetInstName(const QByteArray& profile, const SongVarStore& vars, uint8_t prog,
                    uint8_t chn) {
  const QString number = QString::number(prog);
  if (Is(profile, "mus")) return ReadText(vars, QStringLiteral("SND_Name#") + number);
  if (Is(profile, "ims")) return ReadText(vars, QStringLiteral("IMS_Name#") + number);
  if (IsOneOf(profile, {"mdi", "cmf"})) return {};
  if (Is(profile, "sop")) {
    // The long name is preferred and the short one fills in when the long one is missing or empty.
    const QString longName = ReadText(vars, QStringLiteral("SOP_LName#") + number);
    return longName.isEmpty() ? ReadText(vars, QStringLiteral("SOP_SName#") + number) : longName;
  }
  if (Is(profile, "herad") && Exists(vars, QStringLiteral("HERAD_Inst#0"))) return {};
  return chn == 9 ? DrumSetName(prog) : GMProgramName(prog);
}

bool RhythmStartState(const QByteArray& profile, const SongVarStore& vars) {
  int32_t v = 0;
  // The sense is reversed from the profiles below: a ROL_Melodic of 0 turns the rhythm state on.
  // The variable must also be present, so a song without it starts with the state off.
  if (Is(profile, "rol")) return ReadInt(vars, QStringLiteral("ROL_Melodic"), v) && v == 0;
  if (IsOneOf(profile, {"mus", "ims"}))
    return ReadInt(vars, QStringLiteral("MUS_Percussive"), v) && v > 0;
  if (Is(profile, "sop")) return ReadInt(vars, QStringLiteral("SOP_Percussive"), v) && v > 0;
  return false;
}

// Call it once per row, in list order, with `rhythm` first set from RhythmStartState. "mdi" and
// "cmf" take the state by reference and change it for later rows, while "rol", "mus", "ims" and
// "sop" only read it. The row must already hold its standard texts, since some overlays append to
// them; a second call on the same row would append twice.
void ApplyProfileOverlay(const QByteArray& profile, const SongVarStore& vars, const Command& e,
                         EventRow& row, bool& rhythm) {
  if (Is(profile, "xmi"))
    OverlayXmi(e, row);
  else if (Is(profile, "rol"))
    OverlayRol(e, row, rhythm);
  else if (IsOneOf(profile, {"mus", "ims"}))
    OverlayMus(profile, e, row, rhythm);
  else if (Is(profile, "mdi"))
    OverlayMdi(e, row, rhythm);
  else if (Is(profile, "sop"))
    OverlaySop(e, row, rhythm);
  else if (Is(profile, "cmf"))
    OverlayCmf(e, row, rhythm);
  else if (Is(profile, "herad"))
    OverlayHerad(vars, e, row);
}

}  // namespace midiseq
