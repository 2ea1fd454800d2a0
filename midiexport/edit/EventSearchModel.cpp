// The event search: the find fields, "Find" (the request through the fields) and "Find next".
#include "midiexport/edit/EventEditModel.h"
#include "midiexport/edit/EventSearch.h"
#include "midiexport/sequence/text/MidiNames.h"
#include "midiexport/sequence/text/ViewProfiles.h"

namespace midiedit {

namespace {

// The values are item positions in EType and follow the order of kETypeKinds. kSystem must stay
// last, because a smaller item is taken as a channel event.
enum ETypeItem {
  kNoteOn,
  kNoteOff,
  kPitchBend,
  kProgram,
  kControl,
  kKeyPressure,
  kPressure,
  kSystem
};

// The range goes first, or the new value would be cut to the range of the kind shown before.
void ShowNumberField(NumberField& f, int64_t max, int64_t value) {
  f.SetRange(0, max);
  f.SetValue(value);
  f.Enabled = f.Visible = true;
}

template <size_t N>
QStringList NumberedNames(const std::array<QString, N>& names) {
  QStringList items;
  for (size_t i = 0; i < N; ++i) items << QString::number(i) + QStringLiteral(": ") + names[i];
  return items;
}

// Negative numbers become 0; above 65535 only the low 16 bits remain.
uint16_t Word(int64_t v) {
  return uint16_t(v < 0 ? 0 : v);
}

}  // namespace

void EventEditModel::ETypeChange(QObject*) {
  // The fields are first put into a common state with most of them disabled, and each kind then
  // turns on what it needs. Lists and values are replaced by defaults, so stored search values
  // have to be set after this call.
  EditPanel& p = PanelMidiEdit;
  p.EVal1.Clear();
  p.EVal2.Clear();
  p.EVal1.Visible = p.EVal2.Visible = true;
  p.SEVal1.Visible = p.SEVal2.Visible = false;
  p.LblFChn.Enabled = p.FChn.Enabled = p.EType.ItemIndex < kSystem;
  p.LblVal2.Enabled = p.EVal2.Enabled = p.EVal1Op.Enabled = p.EVal2Op.Enabled = false;
  p.LblEText.Enabled = p.EText.Enabled = false;
  const int chn = p.Chn.ItemIndex < 0 ? 0 : p.Chn.ItemIndex;
  switch (p.EType.ItemIndex) {
    case kPitchBend:
      p.EVal1.Visible = false;
      // Starts at 8192, the centre of the bend range.
      ShowNumberField(p.SEVal1, 16383, 8192);
      p.EVal1Op.Enabled = true;
      break;
    case kProgram: {
      QStringList items;
      for (int prog = 0; prog < 128; ++prog)
        items << QString::number(prog) + QStringLiteral(": ") +
                     midiseq::GetInstName(ViewProfile, SongVars, uint8_t(prog), uint8_t(chn));
      p.EVal1.Items = items;
      p.EVal1.SetItemIndex(0);
      p.EVal1Op.Enabled = true;
      break;
    }
    case kControl:
      p.LblVal2.Enabled = true;
      p.EVal2.Visible = false;
      p.EVal1.Items = NumberedNames(midiseq::ControllerNames());
      p.EVal1.SetItemIndex(7);
      p.EVal1Op.Enabled = p.EVal2Op.Enabled = true;
      ShowNumberField(p.SEVal2, 127, 127);
      break;
    case kPressure:
      p.EVal1.Visible = false;
      ShowNumberField(p.SEVal1, 127, 127);
      p.EVal1Op.Enabled = true;
      break;
    case kSystem:
      p.LblVal2.Enabled = p.EVal2.Enabled = true;
      p.EVal1.Items = NumberedNames(midiseq::SystemMessageNames());
      p.EVal1.SetItemIndex(0);
      // The operator stays disabled for system events and is set to "equal", which is how
      // MatchesSearch compares the message kind.
      p.EVal1Op.SetItemIndex(1);
      break;
    case kNoteOn:
    case kNoteOff:
    case kKeyPressure: {
      p.LblVal2.Enabled = true;
      p.EVal2.Visible = false;
      p.EVal1Op.Enabled = p.EVal2Op.Enabled = true;
      QStringList items;
      // Drum keys rise with the item and other keys fall. Both preselect key 48: item 48 in the
      // rising list and item 79 in the falling one, as 127 - 79 = 48.
      if (chn == 9) {
        for (int k = 0; k < 128; ++k)
          items << QString::number(k) + QStringLiteral(": ") + midiseq::DrumKeyName(k);
      } else {
        for (int k = 127; k >= 0; --k)
          items << QString::number(k) + QStringLiteral(": ") + midiseq::GetNoteName(k);
      }
      p.EVal1.Items = items;
      p.EVal1.SetItemIndex(chn == 9 ? 48 : 79);
      ShowNumberField(p.SEVal2, 127, p.EType.ItemIndex == kNoteOff ? 0 : 127);
      break;
    }
  }
  // Completes the second value for system events; for other kinds it returns at once and leaves
  // the fields set above.
  EVal1Change(nullptr);
}

void EventEditModel::EVal1Change(QObject*) {
  EditPanel& p = PanelMidiEdit;
  if (p.EType.ItemIndex != kSystem) return;
  p.LblVal2.Enabled = false;
  p.EVal2.Clear();
  p.EVal2.Visible = true;
  p.EVal2.Enabled = false;
  p.EVal2Op.Enabled = false;
  p.SEVal2.Visible = false;
  p.LblEText.Enabled = p.EText.Enabled = false;
  // Only these message kinds have a second value to search for; with the others its fields stay
  // disabled.
  switch (p.EVal1.ItemIndex) {
    case 2:  // song position pointer
    case 3:  // song select
      p.LblVal2.Enabled = true;
      p.EVal2.Visible = false;
      ShowNumberField(p.SEVal2, p.EVal1.ItemIndex == 2 ? 16383 : 127, 0);
      p.EVal2Op.Enabled = true;
      break;
    case 15:  // meta event
      p.LblVal2.Enabled = p.EVal2.Enabled = true;
      p.EVal2.Items = NumberedNames(midiseq::MetaEventNames());
      // Item 1 is a text type, so the call to EVal2Change below enables the text field straight
      // away.
      p.EVal2.SetItemIndex(1);
      break;
  }
  EVal2Change(nullptr);
}

void EventEditModel::EVal2Change(QObject*) {
  EditPanel& p = PanelMidiEdit;
  if (p.EType.ItemIndex != kSystem || p.EVal1.ItemIndex != 15) return;
  // The same types, 1 to 7, for which MatchesSearch looks at the text.
  p.LblEText.Enabled = p.EText.Enabled = p.EVal2.ItemIndex >= 1 && p.EVal2.ItemIndex <= 7;
}

void EventEditModel::LoadSearchFields() {
  EditPanel& p = PanelMidiEdit;
  const midiseq::TSearchEvent& s = SearchEvent;
  p.EDelta.SetUnsigned(s.dt);
  p.ETickOp.SetItemIndex(s.dtOp);
  p.EType.SetItemIndex(s.evnt < 8 ? 0 : ETypeItemOfKind(s.evnt));
  // Item 0 is "any", so channels sit one item higher: channel index 9 is item 10, and 255 goes to
  // item 0.
  p.FChn.SetItemIndex(s.chan == 255 ? 0 : s.chan + 1);
  // Must come before the operators and values, because it refills the lists and resets the fields
  // they are set in.
  ETypeChange(nullptr);
  p.EVal1Op.SetItemIndex(s.v1Op);
  p.EVal2Op.SetItemIndex(s.v2Op);
  // A request without a kind matches no case, so the defaults from ETypeChange stay in the value
  // fields.
  switch (s.evnt) {
    case 8:
    case 9:
    case 10:
      p.EVal1.SetItemIndex(s.chan == 9 ? s.v1 : 127 - s.v1);
      p.SEVal2.SetValue(s.v2);
      break;
    case 11:
      p.EVal1.SetItemIndex(s.v1);
      p.SEVal2.SetValue(s.v2);
      break;
    case 12:
      p.EVal1.SetItemIndex(s.v1);
      break;
    case 13:
    case 14:
      p.SEVal1.SetValue(s.v1);
      break;
    case 15:
      p.EVal1.SetItemIndex(s.v1);
      // Selecting an item in code does not run the change step, so it is called here to prepare
      // the second value's field before that value is set.
      EVal1Change(nullptr);
      if (s.v1 == 2 || s.v1 == 3) {
        p.SEVal2.SetValue(s.v2);
      } else if (s.v1 == 15) {
        p.EVal2.SetItemIndex(s.v2);
        EVal2Change(nullptr);
      }
      break;
  }
  p.EText.Text = s.Text;
}

void EventEditModel::ReadSearchFields() {
  const EditPanel& p = PanelMidiEdit;
  midiseq::TSearchEvent& s = SearchEvent;
  s.dtOp = uint8_t(p.ETickOp.ItemIndex < 0 ? 0 : p.ETickOp.ItemIndex);
  s.dt = uint64_t(p.EDelta.Value);
  s.evnt = KindOfETypeItem(p.EType.ItemIndex);
  // Item 10 gives channel index 9; "any" and an empty list both give 255.
  s.chan = p.FChn.ItemIndex > 0 ? uint8_t(p.FChn.ItemIndex - 1) : 255;
  s.v1Op = uint8_t(p.EVal1Op.ItemIndex < 0 ? 0 : p.EVal1Op.ItemIndex);
  s.v2Op = uint8_t(p.EVal2Op.ItemIndex < 0 ? 0 : p.EVal2Op.ItemIndex);
  const int item1 = p.EVal1.ItemIndex < 0 ? 0 : p.EVal1.ItemIndex;
  // Kinds with one value leave v2 as it was, and MatchesSearch does not read it for them.
  switch (s.evnt) {
    case 8:
    case 9:
    case 10:
      s.v1 = Word(s.chan == 9 ? item1 : 127 - item1);
      s.v2 = Word(p.SEVal2.Value);
      break;
    case 11:
      s.v1 = Word(item1);
      s.v2 = Word(p.SEVal2.Value);
      break;
    case 12:
      s.v1 = Word(item1);
      break;
    case 13:
    case 14:
      s.v1 = Word(p.SEVal1.Value);
      break;
    case 15:
      s.v1 = Word(item1);
      if (s.v1 == 2 || s.v1 == 3) {
        s.v2 = Word(p.SEVal2.Value);
      } else if (s.v1 == 15) {
        s.v2 = Word(p.EVal2.ItemIndex < 0 ? 0 : p.EVal2.ItemIndex);
      }
      break;
  }
  s.Text = p.EText.Text;
}

void EventEditModel::MFindClick(QObject*) {
  ETypeChange(nullptr);
  ChnVisible = DeltaTimeVisible = stTicksVisible = stChanVisible = false;
  BtnEditModeText = QStringLiteral("Find event");
  // The request goes into the fields and is read back, so the search runs with values that fit the
  // ranges and lists. A request without a kind loads as item 0 and returns as Note On.
  LoadSearchFields();
  ReadSearchFields();
  FindNextEnabled = SearchEvent.evnt >= 8;
  MFindNextClick(nullptr);
}

void EventEditModel::MFindNextClick(QObject*) {
  const int t = TrkCh.ItemIndex;
  if (SearchEvent.evnt < 8 || t < 0 || size_t(t) >= Chunks.size()) return;
  // Row r shows event r - 1, so passing the row as an index starts just after the selected event:
  // with row 3 selected the search begins at event 3. On the heading row it begins at event 0.
  const std::optional<EventPos> match = FindNextEvent(Chunks, SearchEvent, t, Events.Row);
  // Without a match the track and row stay where they are.
  if (!match) {
    AddLog(QStringLiteral("[*] Search complete."));
    return;
  }
  SetTrkChIndex(match->Track);
  // The track is switched first, so that the row, one more than the event's index, is set in the
  // list of the matching track.
  Events.SetRow(match->Index + 1);
  ChkButtons();
}

}  // namespace midiedit
