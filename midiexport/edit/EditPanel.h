#pragma once
// The hidden editing panel of the MIDI file tool as values: every control that an edit, a move,
// the division fields or the search pass a value through, with its range, items, caption and
// shown and enabled states. Setting a number brings it into its control's range; a list index
// is brought into the list. The tool window shows these values in its widgets; nothing here
// knows a widget. GUI thread only.
//
// The visibility of `DeltaTime`, `Chn` and their labels lives in midiseq::MidiFileModel
// (ChnVisible, DeltaTimeVisible, stTicksVisible, stChanVisible), where the range commands set it.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace midiedit {

// Shown and enabled states of one control.
struct Shown {
  bool Visible = true;
  bool Enabled = true;
};

// A spin box or track bar: a whole number within [Min, Max]. Values are 64-bit, since delta
// times and durations reach 2147483648.
struct NumberField : Shown {
  int64_t Min = 0;
  int64_t Max = 0;
  int64_t Value = 0;

  NumberField() = default;
  NumberField(int64_t min, int64_t max, int64_t value = 0) : Min(min), Max(max), Value(value) {}
  // A range whose ends are the wrong way round is taken as the single value `min`.
  void SetRange(int64_t min, int64_t max);
  void SetValue(int64_t v);
  void SetUnsigned(uint64_t v);
  // A value typed into the control's widget: nearest whole number, halves to even.
  void SetFloat(double v);
};

// A combo box: its items and the selected one (-1 only while the list is empty).
struct ListField : Shown {
  QStringList Items;
  int ItemIndex = -1;

  // Selects an item; an index outside the list selects the nearest end. True when it changed.
  bool SetItemIndex(int index);
  // New items, the selected position kept where the new list still has it.
  void Refill(const QStringList& items);
  void Clear();
};

struct LabelField : Shown {
  QString Caption;
  LabelField() = default;
  explicit LabelField(const QString& caption) : Caption(caption) {}
};

struct RadioField : Shown {
  QString Caption;
  bool Checked = false;
  RadioField() = default;
  explicit RadioField(const QString& caption) : Caption(caption) {}
};

// Checks one of a pair of radio buttons and unchecks the other.
inline void CheckOne(RadioField& checked, RadioField& other) {
  checked.Checked = true;
  other.Checked = false;
}

struct TextField : Shown {
  QString Text;
};

struct EditPanel {
  EditPanel();

  // --- the event's time and channel ---
  NumberField DeltaTime{0, 2147483648LL, 1};
  ListField Chn;  // "1" .. "16"

  // --- channel events ---
  ListField CProgram;  // item p = program p
  ListField Note;      // key of note events, ordered as KeyIndex gives
  ListField ANote;     // key of polyphonic aftertouch
  LabelField LblProgram{QStringLiteral("Program")};
  LabelField LblNote{QStringLiteral("Note")};
  LabelField LblANote{QStringLiteral("Note")};
  NumberField Velocity{0, 127};
  LabelField VelLabel{QStringLiteral("Velocity")};
  NumberField Pressure{0, 127};
  LabelField PrLabel{QStringLiteral("Pressure")};
  NumberField Level{0, 127};
  LabelField LvLabel{QStringLiteral("Level")};
  LabelField LblRangeTo;
  NumberField PitchBend{0, 16383};
  LabelField PbLabel{QStringLiteral("PitchBend")};
  NumberField Control{0, 127};
  NumberField CVal{0, 127};
  LabelField LblContr{QStringLiteral("Controller")};
  NumberField CtrlValue{0, 127};
  LabelField LblCtrlVal{QStringLiteral("Value")};
  NumberField NoteDur{0, 2147483648LL};
  LabelField lNoteDur{QStringLiteral("Duration:")};
  LabelField lNoteDurRes;
  RadioField SwitchOff{QStringLiteral("Off")};  // in PanelSwitch
  RadioField SwitchOn{QStringLiteral("On")};

  // --- meta events ---
  TextField StrEdit;
  NumberField T_N{0, 255}, T_D{0, 31}, T_C{0, 255}, T_32{0, 255};
  NumberField S_H{0, 255}, S_M{0, 59}, S_S{0, 59}, S_F{0, 255}, S_FF{0, 255};
  RadioField SwitchMajor{QStringLiteral("Major")};  // in PanelKey
  RadioField SwitchMinor{QStringLiteral("Minor")};
  int PanelKeyTag = 0;  // 0 major, 1 minor
  NumberField KeyVal{-128, 127};
  LabelField KeyMsg;
  TextField HexMemo;  // lines of eight bytes, separated by one line break each
  TextField CharMemo;

  // --- the MIDI type: one group, at most one checked ---
  std::array<RadioField, 3> MType{RadioField(QStringLiteral("0=SingleMultiChannelTrack")),
                                  RadioField(QStringLiteral("1=MultiTrack(Track/Channel)")),
                                  RadioField(QStringLiteral("2=MultiSong(Track/Pattern)"))};
  // Checks the button of type k and unchecks the others; another k changes nothing.
  void CheckMType(int k);

  // --- the division fields ---
  NumberField DVal{0, 32767};
  LabelField LblDataVal{QStringLiteral("DataValue")};
  RadioField DResPPQN{QStringLiteral("Ticks per quarter note")};  // Tag 0, in PanelResolution
  RadioField DResTPF{QStringLiteral("Ticks per frame")};          // Tag 1
  NumberField DSMPTE{1, 128, 1};
  LabelField LblSMPTE{QStringLiteral("SMPTE")};

  // --- the find fields ---
  ListField EType;  // KindOfETypeItem gives the status nibble of each item
  LabelField LblEventType{QStringLiteral("EventType")};
  ListField FChn;  // "any", "1" .. "16"
  LabelField LblFChn{QStringLiteral("FChannel")};
  ListField ETickOp;
  NumberField EDelta{0, 2147483648LL};
  LabelField LblStTicks{QStringLiteral("stTicks")};
  ListField EVal1Op;
  ListField EVal1;
  NumberField SEVal1{0, 127};
  LabelField LblVal1{QStringLiteral("Value1:")};
  ListField EVal2Op;
  ListField EVal2;
  NumberField SEVal2{0, 127};
  LabelField LblVal2{QStringLiteral("Value2:")};
  TextField EText;
  LabelField LblEText{QStringLiteral("Text:")};
};

// The position of key `key` in `Note` and `ANote` on channel index `chn`, and back.
int KeyIndex(int key, int chn);
int KeyOfIndex(int index, int chn);

// The explanation `KeyMsg` shows for a key signature value; empty for none.
QString KeyMessage(int64_t keyVal);

// The two views of a byte array: upper-case hexadecimal pairs and characters, eight bytes a
// line. The hexadecimal view keeps a trailing space on a short last line.
struct HexViews {
  QString Hex;
  QString Chars;
};
HexViews MakeHexViews(const std::vector<uint8_t>& bytes);

// Where a click leaves the caret in the hexadecimal view: from a separating space to the next
// pair, from a line's end to the start of the next line. `pos` and the result are positions
// in the text (one position per line break); a position the rule does not move stays.
int HexMemoCaret(const QString& text, int pos);
// The same for the character view: from a line's end to the start of the next line.
int CharMemoCaret(const QString& text, int pos);

}  // namespace midiedit
