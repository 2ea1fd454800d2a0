// The standard texts of the event list's rows, with the view profile's overlay on each row.
#include "midiexport/sequence/text/EventText.h"

#include <cmath>
#include <cstdio>

#include "midiexport/sequence/text/Ansi.h"
#include "midiexport/sequence/text/MidiNames.h"
#include "midiexport/sequence/text/SysExDescribe.h"

namespace midiseq {

namespace {

// Taking a 64-bit number lets data bytes, event values and row numbers share one helper; a byte
// widens to a number and is not printed as a character.
QString Num(int64_t v) {
  return QString::number(v);
}

// Percussion names on MIDI channel 10, note names elsewhere.
QString KeyName(uint8_t status, uint8_t key) {
  // A low nibble of 9 is channel 10, because the stored channel counts from 0.
  return (status & 15) == 9 ? DrumKeyName(key) : GetNoteName(key);
}

// The names are joined with + and not passed through arg, so just the two numbers are substituted.
// Status 0x90, key 60 and velocity 100 give "Note = 60 (C5), velocity = 100".
QString NoteData(uint8_t status, uint8_t n, const QString& what, uint8_t v) {
  return QStringLiteral("Note = %1 (").arg(n) + KeyName(status, n) + QStringLiteral("), ") + what +
         QStringLiteral(" = %1").arg(v);
}

// Switch controllers split the value range in half: 0 to 63 reads as low, 64 and above as high.
QString OffOn(uint8_t v, const char* low, const char* high) {
  return QString::fromLatin1(v <= 63 ? low : high);
}

// Builds the data cell of a control change. The status matters to controller 84 alone, whose value
// is a key that has to be named for its channel.
QString ControllerData(uint8_t status, uint8_t n, uint8_t v) {
  const QString value = QStringLiteral("Value = %1").arg(v);
  switch (n) {
    case 64:
    case 65:
    case 66:
    case 67:
    case 69:
      return OffOn(v, "Off", "On");
    case 68:
      return OffOn(v, "Normal", "Legato");
    case 84:
      return QStringLiteral("Note = %1 (").arg(v) + KeyName(status, v) + QStringLiteral(")");
    case 96:
    case 97:
    case 120:
    case 121:
    case 123:
    case 124:
    case 125:
    case 127:
      // These controllers act by being sent and their value says nothing useful, so the data cell
      // stays empty.
      return {};
    case 118:
      // The two end values have a meaning here; a value between them is shown as a plain number.
      return v == 0 ? QStringLiteral("Loop Start") : v == 127 ? QStringLiteral("Loop End") : value;
    case 122:
      return v == 0 ? QStringLiteral("Off") : v == 127 ? QStringLiteral("On") : value;
    case 126:
      return v > 0 ? QStringLiteral("Number of channels = %1").arg(v)
                   : QStringLiteral(
                         "Number of channels = 0 (same as number of voices in the "
                         "receiver)");
    default:
      return value;
  }
}

QString SysExData(const std::vector<uint8_t>& data) {
  const QString text = DescribeSysEx(data);
  return text.isEmpty() ? QStringLiteral("No data") : text;
}

// A tempo of 0 (outside what a file can hold) reads as zero throughout.
QString TempoText(int64_t value, int64_t initTempo) {
  // Leaving here also keeps the divisions by value below from dividing by zero.
  if (value == 0) return QStringLiteral("0.000 ms/4th (0 BPM, 0%)");
  // The tempo is a duration, so the ratio is inverted to give a speed: with a start tempo of
  // 500000, a value of 250000 reads as 200%.
  const long double percent = std::nearbyint(100.0L * initTempo / value);
  // The remainder is padded to three digits, so 500020 shows as 500.020. The beats per minute are
  // cut, not rounded: 700000 gives 85, although the quotient is about 85.7.
  return Num(value / 1000) + QStringLiteral(".") + QString::asprintf("%.3d", int(value % 1000)) +
         QStringLiteral(" ms/4th (") + Num(60000000 / value) + QStringLiteral(" BPM, ") +
         Num(int64_t(percent)) + QStringLiteral("%)");
}

// The exponent is a raw file byte and may be as high as 255, far beyond an integer shift. A double
// holds such a power of two exactly, and 2 to the 255th has 77 digits, which fit the buffer.
QString PowerOfTwo(uint8_t exponent) {
  char digits[100];
  std::snprintf(digits, sizeof digits, "%.0f", std::ldexp(1.0, exponent));
  return QString::fromLatin1(digits);
}

// The fields an event holds bytes for; a short event shows the leading ones it has.
QString SmpteText(const std::vector<uint8_t>& d) {
  static const char* kFields[5] = {"Hour = ", ", min = ", ", sec = ", ", fr = ", ", ff = "};
  QString text;
  for (size_t i = 0; i < 5 && i < d.size(); ++i)
    text += QString::fromLatin1(kFields[i]) + Num(d[i]);
  return text;
}

// Each part is added once its byte exists, so short data ends the text early. The bytes 6, 3, 36,
// 8 start with "6/8 time", since the second byte is an exponent of two.
QString TimeSignatureText(const std::vector<uint8_t>& d) {
  QString text;
  if (d.size() >= 1) text += Num(d[0]);
  if (d.size() >= 2) text += QStringLiteral("/") + PowerOfTwo(d[1]) + QStringLiteral(" time");
  if (d.size() >= 3) text += QStringLiteral(", %1 MIDI clock(s) per dotted-quarter").arg(d[2]);
  if (d.size() >= 4)
    text += QStringLiteral(", %1 notated 32nd-notes per MIDI quarter note").arg(d[3]);
  return text;
}

// Kinds that keep a number or a string return at once. Those built from optional bytes leave their
// text for the shared ending, which drops the colon when nothing was produced.
QString MetaData(const Command& e, const EventTextContext& ctx) {
  const QString name = MetaEventName(e.BParm1) + QStringLiteral(": ");
  const std::vector<uint8_t>& d = e.DataArray;
  QString text;
  switch (e.BParm1) {
    case 0x00:
    case 0x21:
      return name + Num(e.Value);
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x07:
      return name + FromAnsi(e.DataString);
    case 0x20:
      // The stored channel counts from 0, the shown one from 1.
      return name + Num(e.Value + 1);
    case 0x51:
      return name + TempoText(e.Value, ctx.InitTempo);
    case 0x54:
      text = SmpteText(d);
      break;
    case 0x58:
      text = TimeSignatureText(d);
      break;
    case 0x59:
      text = KeySignatureText(d, ctx.Exporting, ctx.Root);
      break;
    case 0x7F:
      // Sequencer-specific data begins with a manufacturer ID as a system-exclusive block does, so
      // the same describer serves both.
      return name + SysExData(d);
    default:
      // An event without data shows its bare name, with no colon after it. Otherwise HexBytes cuts
      // the length to the bytes that are really there.
      if (e.Len == 0 && e.DataString.isEmpty()) return MetaEventName(e.BParm1);
      return name + HexBytes(d, 0, e.Len);
  }
  // A known kind without any of its bytes shows its name alone.
  return text.isEmpty() ? MetaEventName(e.BParm1) : name + text;
}

// Tells system messages apart by the low nibble of the status; those without data to show return
// an empty text.
QString SystemData(const Command& e, const EventTextContext& ctx) {
  const uint8_t n = e.BParm1;
  switch (e.Status & 15) {
    case 0:
    case 7:
      return SysExData(e.DataArray);
    case 1:
      // A quarter frame packs two fields in one byte: 0x35 is message type 3 with value 5.
      return QStringLiteral("Message type = %1, value = %2").arg(n >> 4).arg(n & 15);
    case 2:
      // A song position counts beats of six MIDI clocks, so 16 beats are 96 clocks.
      return Num(e.Value) + QStringLiteral(" beats (") + Num(e.Value * 6) +
             QStringLiteral(" MIDI clocks) from start");
    case 3:
      return QStringLiteral("Value = %1").arg(n);
    case 15:
      return MetaData(e, ctx);
    default:
      return {};
  }
}

// Fills just the event and data cells. EventRows sets the number, time and channel cells itself.
void StandardTexts(const Command& e, const EventTextContext& ctx, EventRow& row) {
  const uint8_t n = e.BParm1, v = e.BParm2;
  const uint8_t channel = e.Status & 15;
  switch (e.Status & 0xF0) {
    case 0x80:
      row[kEvent] = QStringLiteral("Note Off");
      row[kData] = NoteData(e.Status, n, QStringLiteral("velocity"), v);
      break;
    case 0x90:
      // MIDI lets a note-on with velocity 0 stand for a note-off, so it is named as one; the data
      // cell still shows the velocity of 0.
      row[kEvent] = v == 0 ? QStringLiteral("Note Off") : QStringLiteral("Note On");
      row[kData] = NoteData(e.Status, n, QStringLiteral("velocity"), v);
      break;
    case 0xA0:
      row[kEvent] = QStringLiteral("Polyphonic Aftertouch");
      row[kData] = NoteData(e.Status, n, QStringLiteral("pressure"), v);
      break;
    case 0xB0:
      row[kEvent] = QStringLiteral("Control: ") + ControllerName(n);
      row[kData] = ControllerData(e.Status, n, v);
      break;
    case 0xC0: {
      row[kEvent] = QStringLiteral("Program Change");
      row[kData] =
          GetInstType(ctx.ViewProfile, ctx.SongVars, channel) + QStringLiteral(" = ") + Num(n);
      // A program without a name keeps the plain number, with no empty brackets after it.
      const QString inst = GetInstName(ctx.ViewProfile, ctx.SongVars, n, channel);
      if (!inst.isEmpty()) row[kData] += QStringLiteral(" (") + inst + QStringLiteral(")");
      break;
    }
    case 0xD0:
      row[kEvent] = QStringLiteral("Channel Aftertouch");
      row[kData] = QStringLiteral("Pressure = %1").arg(n);
      break;
    case 0xE0:
      row[kEvent] = QStringLiteral("Pitch Bend");
      row[kData] = QStringLiteral("Value = ") + Num(e.Value);
      break;
    default:
      // For system messages the low nibble is no channel but picks the message among F0 to FF.
      row[kEvent] = QStringLiteral("System: ") + SystemMessageName(channel);
      row[kData] = SystemData(e, ctx);
  }
}

// The word put before the root's name in an exported key signature; Neither adds no word.
enum class Accidental { Neither, Sharp, Flat };

// By pitch class of the root: the choice under major and under minor.
constexpr Accidental kKeyAccidentals[12][2] = {
    {Accidental::Neither, Accidental::Flat}, {Accidental::Flat, Accidental::Sharp},
    {Accidental::Sharp, Accidental::Flat},   {Accidental::Flat, Accidental::Sharp},
    {Accidental::Sharp, Accidental::Sharp},  {Accidental::Flat, Accidental::Flat},
    {Accidental::Sharp, Accidental::Sharp},  {Accidental::Sharp, Accidental::Flat},
    {Accidental::Flat, Accidental::Sharp},   {Accidental::Sharp, Accidental::Neither},
    {Accidental::Flat, Accidental::Flat},    {Accidental::Sharp, Accidental::Sharp}};

}  // namespace

EventRow EventListHeadings() {
  return {QStringLiteral("nr"), QStringLiteral("Delta time"), QStringLiteral("Channel"),
          QStringLiteral("Event"), QStringLiteral("MIDI data")};
}

// The key's name comes from the root box when exporting, else from the first data byte; the mode
// suffix comes from the second byte either way. Empty data without export gives an empty text,
// which makes MetaData show the name alone.
QString KeySignatureText(const std::vector<uint8_t>& d, bool exporting, const RootKey& root) {
  QString text;
  if (exporting) {
    Accidental a = Accidental::Neither;
    // An index of -1 or above 84 keeps the plain "Key ". Index 61 falls in pitch class 1, which
    // gives "Key flat " under major and "Key sharp " under minor.
    if (root.RootIndex >= 0 && root.RootIndex <= 84)
      a = kKeyAccidentals[root.RootIndex % 12][root.KeyIndex == 1 ? 1 : 0];
    text = a == Accidental::Sharp  ? QStringLiteral("Key sharp ")
           : a == Accidental::Flat ? QStringLiteral("Key flat ")
                                   : QStringLiteral("Key ");
    text += root.RootText;
  } else if (!d.empty()) {
    // The count of accidentals is a signed byte: 0xFD is -3 and reads as "3 flat(s)". Without the
    // cast it would read as 253 sharps.
    const int sf = int8_t(d[0]);
    if (sf == 0)
      text = QStringLiteral("Key ") + root.RootText;
    else if (sf < 0)
      text = QStringLiteral("%1 flat(s)").arg(-sf);
    else
      text = QStringLiteral("%1 sharp(s)").arg(sf);
  }
  // A mode byte other than 0 or 1 adds no suffix, so the key stands without a mode.
  if (d.size() >= 2 && d[1] == 0) text += QStringLiteral(" major");
  if (d.size() >= 2 && d[1] == 1) text += QStringLiteral(" minor");
  return text;
}

std::vector<EventRow> EventRows(const std::vector<Command>& events, const EventTextContext& ctx) {
  std::vector<EventRow> rows(events.size());
  // Declared outside the loop, so one rhythm variable serves the whole pass from the first event
  // to the last.
  bool rhythm = RhythmStartState(ctx.ViewProfile, ctx.SongVars);
  for (size_t i = 0; i < events.size(); ++i) {
    const Command& e = events[i];
    EventRow& row = rows[i];
    row[0] = Num(int64_t(i) + 1);
    row[1] = QString::number(e.Ticks);
    // System events belong to no channel, so their channel cell stays empty.
    if (e.Status < 0xF0) row[2] = Num((e.Status & 15) + 1);
    // The standard texts must go in before the overlay: in the other order they would overwrite
    // whatever it had put in the event and data cells.
    StandardTexts(e, ctx, row);
    ApplyProfileOverlay(ctx.ViewProfile, ctx.SongVars, e, row, rhythm);
  }
  return rows;
}

}  // namespace midiseq
