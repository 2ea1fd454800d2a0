// "Edit event" and the panel fields around it: the load and apply steps for every event kind,
// the moves, the division and key signature fields and the data views.
#include "midiexport/edit/EventEditModel.h"

#include <utility>

#include "midiexport/sequence/model/CommandState.h"
#include "midiexport/sequence/text/Ansi.h"
#include "midiexport/sequence/text/MidiNames.h"

namespace midiedit {

using midiseq::Command;

namespace {

const QString kEvent = QStringLiteral("Event: ");
// Doubles as a mode mark: LoadController leaves exactly this caption when the controller's name is
// undefined, and ApplyController compares with it to decide whether the controller number is
// written back along with the value.
const QString kControlChange = QStringLiteral("Event: Control Change");

bool IsLevelController(int n) {
  return n == 7 || n == 8 || n == 10 || n == 39 || n == 40 || n == 42;
}

bool IsSwitchController(int n) {
  return (n >= 64 && n <= 69) || n == 103 || n == 122;
}

// Controllers whose edit shows the caption alone and keeps the value.
bool IsCaptionOnlyController(int n) {
  switch (n) {
    case 96:
    case 97:
    case 120:
    case 121:
    case 123:
    case 124:
    case 125:
    case 127:
      return true;
    default:
      return false;
  }
}

// Reads the value back from the field, so the caption shows the number after the range has been
// applied, not the raw byte of the event.
void ShowNumber(LabelField& label, const NumberField& field) {
  label.Caption = QString::number(field.Value);
}

// Keeps the low eight bits only, so the field's range has to lie within 0 to 255 for the value to
// survive.
uint8_t Byte(const NumberField& field) {
  return uint8_t(field.Value);
}

}  // namespace

EventEditModel::EventEditModel() {
  ChnChange(nullptr);
}

bool EventEditModel::ProfileHasDurations() const {
  return EventProfile == "xmi" || EventProfile == "sop";
}

void EventEditModel::ShowChannelAndDelta(bool shown) {
  ChnVisible = DeltaTimeVisible = stTicksVisible = stChanVisible = shown;
}

// Selecting the channel that is already selected rebuilds nothing; a caller that needs fresh lists
// in that case calls ChnChange itself.
void EventEditModel::SetChn(int index) {
  if (PanelMidiEdit.Chn.SetItemIndex(index)) ChnChange(nullptr);
}

// Refill keeps the selected position, not the key or program behind it, so callers select their
// item after this call. The find fields go back to their defaults too, through ETypeChange.
void EventEditModel::ChnChange(QObject* Sender) {
  EditPanel& p = PanelMidiEdit;
  const int channel = p.Chn.ItemIndex < 0 ? 0 : p.Chn.ItemIndex;
  const midiseq::ChannelLists lists =
      midiseq::MakeChannelLists(ViewProfile, SongVars, uint8_t(channel));
  p.CProgram.Refill(lists.Programs);
  p.Note.Refill(lists.Keys);
  p.ANote.Refill(lists.Keys);
  ETypeChange(Sender);
}

// Row 0 is the heading, so row r shows event r - 1. The pointer leads into the track's vector and
// holds only until events are added to or removed from it.
Command* EventEditModel::SelectedEvent() {
  const int t = TrkCh.ItemIndex;
  const int r = Events.Row;
  if (t < 0 || size_t(t) >= Chunks.size() || r < 1) return nullptr;
  std::vector<Command>& data = Chunks[size_t(t)].Data;
  return size_t(r - 1) < data.size() ? &data[size_t(r - 1)] : nullptr;
}

// Load and apply run back to back, so the edit amounts to passing the event through the ranges of
// the fields: a Note On with velocity byte 200 comes back with 127. The list and the figures are
// refreshed only after the event has its new values.
void EventEditModel::BEditEvntClick(QObject*) {
  Command* e = SelectedEvent();
  if (!e) return;
  LoadEvent(*e);
  ApplyEvent(*e);
  FillEvents(TrkCh.ItemIndex);
  ChkButtons();
  CalculateEvnts();
}

// --- load ---

void EventEditModel::LoadEvent(const Command& e) {
  EditPanel& p = PanelMidiEdit;
  const int c = e.Status & 0x0F;
  const int n = e.BParm1;
  const int v = e.BParm2;
  p.DeltaTime.SetUnsigned(e.Ticks);
  // For status 0xF0 and above the low nibble is a message kind, not a channel. The item it selects
  // here is not written to the status, because ApplyEvent changes the channel only below 0xF0.
  SetChn(c);
  // Has to precede the switch, since LoadSystem hides the channel again for system events.
  ShowChannelAndDelta(true);
  switch (e.Status >> 4) {
    case 0x8:
      BtnEditModeText = QStringLiteral("Event: Note Off");
      // SetChn skips the rebuild when the channel has not changed, so the lists are made again
      // here for the current ViewProfile and SongVars, before the key is selected in them. The
      // second data byte is neither loaded nor applied for Note Off and stays as it is.
      ChnChange(nullptr);
      p.Velocity.Visible = p.VelLabel.Visible = false;
      p.Note.SetItemIndex(KeyIndex(n, c));
      break;
    case 0x9:
      BtnEditModeText = QStringLiteral("Event: Note On");
      ChnChange(nullptr);
      p.Velocity.Visible = p.VelLabel.Visible = true;
      p.NoteDur.Visible = p.lNoteDur.Visible = p.lNoteDurRes.Visible = false;
      p.Note.SetItemIndex(KeyIndex(n, c));
      p.Velocity.SetValue(v);
      ShowNumber(p.VelLabel, p.Velocity);
      // ApplyEvent tests the same condition, so in other profiles Len is not overwritten with a
      // duration left from an earlier note.
      if (ProfileHasDurations()) {
        BtnEditModeText = QStringLiteral("Event: Play Note");
        ChnChange(nullptr);
        p.NoteDur.SetUnsigned(e.Len);
        p.NoteDur.Visible = p.lNoteDur.Visible = p.lNoteDurRes.Visible = true;
        p.lNoteDurRes.Caption = QStringLiteral("(in ticks)");
      }
      break;
    case 0xA:
      BtnEditModeText = QStringLiteral("Event: Polyphonic Aftertouch");
      ChnChange(nullptr);
      p.ANote.Visible = p.LblANote.Visible = true;
      p.ANote.SetItemIndex(KeyIndex(n, c));
      p.Pressure.SetValue(v);
      ShowNumber(p.PrLabel, p.Pressure);
      break;
    case 0xB:
      LoadController(e);
      break;
    case 0xC:
      BtnEditModeText = QStringLiteral("Event: Program Change");
      ChnChange(nullptr);
      // A program number past the end of the list selects the last item, and the apply step then
      // stores that one.
      p.CProgram.SetItemIndex(n);
      break;
    case 0xD:
      BtnEditModeText = QStringLiteral("Event: Channel Aftertouch");
      p.ANote.Visible = p.LblANote.Visible = false;
      // Channel aftertouch has a single data byte, so the pressure comes from BParm1 here, while
      // the polyphonic kind takes it from BParm2 into the same field.
      p.Pressure.SetValue(n);
      ShowNumber(p.PrLabel, p.Pressure);
      break;
    case 0xE:
      BtnEditModeText = QStringLiteral("Event: Pitch Bend");
      // The bend is one 14-bit number in Value, with 8192 as the centre, and not two separate data
      // bytes.
      p.PitchBend.SetValue(e.Value);
      ShowNumber(p.PbLabel, p.PitchBend);
      break;
    case 0xF:
      LoadSystem(e);
      break;
  }
}

void EventEditModel::LoadController(const Command& e) {
  EditPanel& p = PanelMidiEdit;
  const int n = e.BParm1;
  const int v = e.BParm2;
  const QString name = midiseq::ControllerName(n);
  BtnEditModeText = kEvent + name;
  // This test comes before the groups below, so the name decides first: a controller named
  // undefined gets the general fields, where the number can be edited as well as the value.
  if (name.contains(QStringLiteral("Undefined"))) {
    BtnEditModeText = kControlChange;
    p.LblContr.Caption = QStringLiteral("Controller:");
    p.Control.SetRange(0, 127);
    p.CVal.SetRange(0, 127);
    p.Control.SetValue(n);
    p.CVal.SetValue(v);
    p.CtrlValue.SetRange(0, 127);
    if (EventProfile == "sop") {
      if (n == 9) {
        // In the sop profile controller 9 is signed and stored with 100 added. Byte 64 loads as
        // -36, and ApplyController stores -36 + 100 = 64 again; bytes above 200 stop at 100 and
        // come back as 200.
        p.CtrlValue.SetRange(-100, 100);
        p.CtrlValue.SetValue(v - 100);
      } else {
        p.CtrlValue.SetValue(v);
      }
    }
    return;
  }
  if (IsLevelController(n)) {
    p.Level.SetValue(v);
    ShowNumber(p.LvLabel, p.Level);
    p.LblRangeTo.Caption = name + QStringLiteral(":");
  } else if (IsSwitchController(n)) {
    // The captions are reset first because controllers 68 and 103 replace them, and their words
    // would otherwise stay for the next switch controller.
    p.SwitchOff.Caption = QStringLiteral("Off");
    p.SwitchOn.Caption = QStringLiteral("On");
    if (n == 68) {
      p.SwitchOff.Caption = QStringLiteral("Normal");
      p.SwitchOn.Caption = QStringLiteral("Legato");
    } else if (n == 103) {
      p.SwitchOff.Caption = QStringLiteral("Melody mode");
      p.SwitchOn.Caption = QStringLiteral("Rhythm mode");
    }
    // Controller 103 counts as on from 1, the others from 64. A value of 40 on controller 64
    // therefore checks Off and is applied as 0, while 90 checks On and is applied as 127.
    const int onFrom = n == 103 ? 1 : 64;
    // A value past 127 checks neither, so the apply step keeps it instead of taking whatever
    // an earlier edit left checked.
    if (v < onFrom) {
      CheckOne(p.SwitchOff, p.SwitchOn);
    } else if (v <= 127) {
      CheckOne(p.SwitchOn, p.SwitchOff);
    } else {
      p.SwitchOff.Checked = p.SwitchOn.Checked = false;
    }
  } else if (n == 84) {
    // The value of controller 84 is a key, so it is chosen in the Note list, which must first be
    // built for the channel.
    ChnChange(nullptr);
    p.Velocity.Visible = p.VelLabel.Visible = false;
    p.Note.SetItemIndex(KeyIndex(v, e.Status & 0x0F));
  } else if (!IsCaptionOnlyController(n)) {
    // CtrlValue serves many kinds of event, so its range is set before each value; otherwise the
    // value would be cut to the range of the event edited before.
    p.CtrlValue.SetRange(0, EventProfile == "sop" && n == 17 ? 255 : 127);
    p.CtrlValue.SetValue(v);
  }
}

void EventEditModel::LoadSystem(const Command& e) {
  EditPanel& p = PanelMidiEdit;
  const int c = e.Status & 0x0F;
  const int n = e.BParm1;
  // DeltaTime stays shown, since system events have a time but no channel.
  ChnVisible = stChanVisible = false;
  if (c == 15) {
    LoadMeta(e);
    return;
  }
  BtnEditModeText = kEvent + midiseq::SystemMessageName(c);
  // Kinds without a case here show their caption alone, and ApplySystem has no case for them
  // either, so their data stays unchanged.
  switch (c) {
    case 0:
    case 7:
      // HexArray is the working copy that the apply step reads; the two memo texts are only made
      // from it.
      HexArray = e.DataArray;
      FillHexMemos();
      break;
    case 1:
      p.LblContr.Caption = QStringLiteral("Msg type:");
      p.Control.SetRange(0, 7);
      p.CVal.SetRange(0, 15);
      // A quarter frame byte holds the message type in its upper bits and four bits of data below.
      // 0x35 gives 3 and 5, which ApplySystem joins again as 5 + 16 * 3 = 53. A type above 7 is
      // brought down to 7.
      p.Control.SetValue(n >> 4);
      p.CVal.SetValue(n & 15);
      break;
    case 2:
      p.CtrlValue.SetRange(0, 16383);
      p.CtrlValue.SetValue(e.Value);
      break;
    case 3:
      p.CtrlValue.SetRange(0, 127);
      p.CtrlValue.SetValue(n);
      break;
  }
}

void EventEditModel::LoadMeta(const Command& e) {
  EditPanel& p = PanelMidiEdit;
  const int type = e.BParm1;
  const std::vector<uint8_t>& d = e.DataArray;
  BtnEditModeText = kEvent + midiseq::MetaEventName(type);
  // Each case returns, so the code after the switch sees only text events, types 1 to 7, and types
  // shown as plain bytes.
  switch (type) {
    case 0x00:
      p.CtrlValue.SetRange(0, 65535);
      p.CtrlValue.SetValue(e.Value);
      return;
    case 0x21:
      p.CtrlValue.SetRange(0, 255);
      p.CtrlValue.SetValue(e.Value);
      return;
    case 0x51:
      // A tempo of 0 microseconds per quarter note means nothing to any reader.
      p.CtrlValue.SetRange(1, 16777215);
      p.CtrlValue.SetValue(e.Value);
      return;
    case 0x20:
      ChnVisible = stChanVisible = true;
      // The value is brought into 0 to 15 before it is narrowed to int. ApplyMeta reads the
      // channel back from the same list.
      SetChn(int(e.Value < 0 ? 0 : e.Value > 15 ? 15 : e.Value));
      return;
    case 0x2F:
      return;
    case 0x54: {
      NumberField* fields[] = {&p.S_H, &p.S_M, &p.S_S, &p.S_F, &p.S_FF};
      // A short array fills only the fields it has bytes for, and the rest keep older values.
      // ApplyMeta stops at the same length, so those older values never reach the event and the
      // array keeps its size.
      for (size_t i = 0; i < std::size(fields) && i < d.size(); ++i) fields[i]->SetValue(d[i]);
      return;
    }
    case 0x58: {
      NumberField* fields[] = {&p.T_N, &p.T_D, &p.T_C, &p.T_32};
      for (size_t i = 0; i < std::size(fields) && i < d.size(); ++i) fields[i]->SetValue(d[i]);
      return;
    }
    case 0x59:
      // The key byte is signed, with flats negative: 0xFD loads as -3, and ApplyMeta turns -3 back
      // into 0xFD.
      if (!d.empty()) p.KeyVal.SetValue(int8_t(d[0]));
      // A mode byte other than 0 and 1 checks neither, so the apply step keeps it.
      if (d.size() >= 2 && d[1] == 0) {
        CheckOne(p.SwitchMajor, p.SwitchMinor);
        p.PanelKeyTag = 0;
      } else if (d.size() >= 2 && d[1] == 1) {
        CheckOne(p.SwitchMinor, p.SwitchMajor);
        p.PanelKeyTag = 1;
      } else {
        p.SwitchMajor.Checked = p.SwitchMinor.Checked = false;
      }
      KeyValChange(nullptr);
      return;
  }
  if (type >= 0x01 && type <= 0x07) {
    p.StrEdit.Text = midiseq::FromAnsi(e.DataString);
    return;
  }
  HexArray = d;
  FillHexMemos();
}

// --- apply ---

void EventEditModel::ApplyEvent(Command& e) {
  EditPanel& p = PanelMidiEdit;
  // The field's upper limit applies here, so a longer delta time is stored as 2147483648.
  e.Ticks = uint64_t(p.DeltaTime.Value);
  const int chn = p.Chn.ItemIndex < 0 ? 0 : p.Chn.ItemIndex;
  // Replaces the channel and keeps the kind: 0x93 with item 5 selected becomes 0x95. System
  // statuses are left whole, because their low nibble tells the messages apart.
  if (e.Status < 0xF0) e.Status = uint8_t((e.Status & 0xF0) | chn);
  switch (e.Status >> 4) {
    case 0x8:
      // KeyOfIndex needs the channel the list was built for, as the order of the keys depends on
      // it.
      e.BParm1 = uint8_t(KeyOfIndex(p.Note.ItemIndex, chn));
      break;
    case 0x9:
      e.BParm1 = uint8_t(KeyOfIndex(p.Note.ItemIndex, chn));
      e.BParm2 = Byte(p.Velocity);
      if (ProfileHasDurations()) e.Len = uint64_t(p.NoteDur.Value);
      break;
    case 0xA:
      e.BParm1 = uint8_t(KeyOfIndex(p.ANote.ItemIndex, chn));
      e.BParm2 = Byte(p.Pressure);
      break;
    case 0xB:
      ApplyController(e);
      break;
    case 0xC:
      e.BParm1 = uint8_t(p.CProgram.ItemIndex);
      break;
    case 0xD:
      e.BParm1 = Byte(p.Pressure);
      break;
    case 0xE:
      e.Value = p.PitchBend.Value;
      break;
    case 0xF:
      ApplySystem(e);
      break;
  }
}

void EventEditModel::ApplyController(Command& e) {
  EditPanel& p = PanelMidiEdit;
  if (BtnEditModeText == kControlChange) {
    // Only this branch changes the controller number. The ones below read it from the event to
    // find the field that LoadController filled.
    e.BParm1 = Byte(p.Control);
    e.BParm2 = Byte(p.CVal);
    if (EventProfile == "sop" && e.BParm1 == 9) e.BParm2 = uint8_t(p.CtrlValue.Value + 100);
    return;
  }
  const int n = e.BParm1;
  if (IsLevelController(n)) {
    e.BParm2 = Byte(p.Level);
  } else if (IsSwitchController(n)) {
    const uint8_t on = n == 103 ? 1 : 127;
    if (p.SwitchOff.Checked) {
      e.BParm2 = 0;
    } else if (p.SwitchOn.Checked) {
      e.BParm2 = on;
    }
  } else if (n == 84) {
    // ApplyEvent has already put the selected channel into the status, so the low nibble agrees
    // with the Note list.
    e.BParm2 = uint8_t(KeyOfIndex(p.Note.ItemIndex, e.Status & 0x0F));
  } else if (!IsCaptionOnlyController(n)) {
    e.BParm2 = Byte(p.CtrlValue);
  }
}

void EventEditModel::ApplySystem(Command& e) {
  EditPanel& p = PanelMidiEdit;
  switch (e.Status & 0x0F) {
    case 0:
      e.DataArray = HexArray;
      // A status 0xF0 message ends with 0xF7, so bytes 0x43 0x12 become three bytes and Len 3.
      // HexArray itself does not get the added byte.
      if (e.DataArray.empty() || e.DataArray.back() != 0xF7) e.DataArray.push_back(0xF7);
      // The length follows the bytes, or writers that go by it would drop the end byte.
      e.Len = e.DataArray.size();
      break;
    case 7:
      // No end byte is added here, since a 0xF7 event can hold a continuation or any other raw
      // bytes.
      e.DataArray = HexArray;
      e.Len = e.DataArray.size();
      break;
    case 1:
      e.BParm1 = uint8_t(p.CVal.Value + 16 * p.Control.Value);
      break;
    case 2:
      e.Value = p.CtrlValue.Value;
      break;
    case 3:
      e.BParm1 = Byte(p.CtrlValue);
      break;
    case 15:
      ApplyMeta(e);
      break;
  }
}

void EventEditModel::ApplyMeta(Command& e) {
  EditPanel& p = PanelMidiEdit;
  std::vector<uint8_t>& d = e.DataArray;
  switch (e.BParm1) {
    case 0x00:
    case 0x21:
    case 0x51:
      // The three types share one field, and only the range that LoadMeta set for the type keeps
      // the number within what the event can hold.
      e.Value = p.CtrlValue.Value;
      return;
    case 0x20:
      e.Value = p.Chn.ItemIndex < 0 ? 0 : p.Chn.ItemIndex;
      return;
    case 0x2F:
      return;
    case 0x54: {
      const NumberField* fields[] = {&p.S_H, &p.S_M, &p.S_S, &p.S_F, &p.S_FF};
      for (size_t i = 0; i < std::size(fields) && i < d.size(); ++i) d[i] = Byte(*fields[i]);
      return;
    }
    case 0x58: {
      const NumberField* fields[] = {&p.T_N, &p.T_D, &p.T_C, &p.T_32};
      for (size_t i = 0; i < std::size(fields) && i < d.size(); ++i) d[i] = Byte(*fields[i]);
      return;
    }
    case 0x59:
      if (!d.empty()) d[0] = uint8_t(int8_t(p.KeyVal.Value));
      if (d.size() >= 2 && p.SwitchMajor.Checked) {
        d[1] = 0;
      } else if (d.size() >= 2 && p.SwitchMinor.Checked) {
        d[1] = 1;
      }
      return;
  }
  if (e.BParm1 >= 0x01 && e.BParm1 <= 0x07) {
    e.DataString = midiseq::ToAnsi(p.StrEdit.Text);
    // The length is counted after the conversion, in encoded bytes and not in characters of the
    // text.
    e.Len = uint64_t(e.DataString.size());
    return;
  }
  d = HexArray;
}

// --- moves and the other fields ---

void EventEditModel::MoveSelectedEvent(int by) {
  const int t = TrkCh.ItemIndex;
  const int r = Events.Row;
  if (t < 0 || size_t(t) >= Chunks.size() || r < 1) return;
  std::vector<Command>& data = Chunks[size_t(t)].Data;
  const int i = r - 1;
  const int j = i + by;
  // Both places must exist, so moving the first event up or the last one down does nothing.
  if (i >= int(data.size()) || j < 0 || j >= int(data.size())) return;
  // The events change places whole, each taking its own Ticks along.
  std::swap(data[size_t(i)], data[size_t(j)]);
  FillEvents(t);
  // The selection follows the moved event, so repeated clicks carry the same event further.
  Events.SetRow(r + by);
  ChkButtons();
}

void EventEditModel::BMoveUpClick(QObject*) {
  MoveSelectedEvent(-1);
}

void EventEditModel::BMoveDownClick(QObject*) {
  MoveSelectedEvent(1);
}

void EventEditModel::DResPPQNClick(int SenderTag) {
  EditPanel& p = PanelMidiEdit;
  if (SenderTag != 0 && SenderTag != 1) return;
  const bool frames = SenderTag == 1;
  // Ticks per quarter note fill 15 bits of the division word. Ticks per frame have only its low
  // byte, because the other byte holds the SMPTE rate, so that field is enabled just for frames.
  p.DVal.SetRange(0, frames ? 255 : 32767);
  p.LblSMPTE.Enabled = p.DSMPTE.Enabled = frames;
}

void EventEditModel::KeyValChange(QObject*) {
  const QString message = KeyMessage(PanelMidiEdit.KeyVal.Value);
  // A value without an explanation leaves the previous caption standing.
  if (!message.isEmpty()) PanelMidiEdit.KeyMsg.Caption = message;
}

// Has to run after each change of HexArray, as nothing else here brings the two memo texts up to
// date.
void EventEditModel::FillHexMemos() {
  HexViews views = MakeHexViews(HexArray);
  PanelMidiEdit.HexMemo.Text = std::move(views.Hex);
  PanelMidiEdit.CharMemo.Text = std::move(views.Chars);
}

int EventEditModel::HexMemoClick(int pos) const {
  return HexMemoCaret(PanelMidiEdit.HexMemo.Text, pos);
}

int EventEditModel::CharMemoClick(int pos) const {
  return CharMemoCaret(PanelMidiEdit.CharMemo.Text, pos);
}

}  // namespace midiedit
