// The division and MIDI type commands, which pass the song's values through the panel's
// controls and store what the controls hold.
#include <cmath>

#include "midiexport/edit/EventEditModel.h"

namespace midiedit {

namespace {

const QString kMidiType = QStringLiteral("MIDIType");
const QString kDivision = QStringLiteral("Division");
const QString kSmpte = QStringLiteral("SMPTE");

int64_t RoundedValue(const NumberField& field) {
  return int64_t(std::nearbyint(double(field.Value)));
}

}  // namespace

void EventEditModel::MChangeDivisionClick(QObject*) {
  EditPanel& p = PanelMidiEdit;
  uint16_t type = 0;
  if (!SongVars.GetVar(kMidiType, type)) {
    AddLog(QStringLiteral("[-] MIDI Type is not defined."));
    return;
  }
  int8_t smpte = 0;
  if (!SongVars.GetVar(kSmpte, smpte)) smpte = 0;
  uint16_t division = 0;
  if (!SongVars.GetVar(kDivision, division)) {
    AddLog(QStringLiteral("[-] Division is not defined."));
    return;
  }
  p.CheckMType(type);
  ShowChannelAndDelta(false);
  p.DVal.SetValue(division);
  if (smpte >= 0) {
    CheckOne(p.DResPPQN, p.DResTPF);
    p.DSMPTE.SetValue(0);
  } else {
    CheckOne(p.DResTPF, p.DResPPQN);
    p.DSMPTE.SetValue(-int64_t(smpte));
  }
  DResPPQNClick(0);
  BtnEditModeText = QStringLiteral("Change division");

  const int64_t newDivision = RoundedValue(p.DVal);
  const int64_t newSmpte = p.DResTPF.Checked ? -RoundedValue(p.DSMPTE) : 0;
  SongVars.SetVar(kDivision, int32_t(newDivision));
  SongVars.SetVar(kSmpte, int32_t(newSmpte));
  AddLog(QStringLiteral("[*] Division changed."));
  if (newSmpte < 0) {
    AddLog(QStringLiteral("Division    %1 TPF").arg(newDivision));
    AddLog(QStringLiteral("SMPTE       %1 FPS").arg(-newSmpte));
  } else {
    AddLog(QStringLiteral("Division    %1 PPQN").arg(newDivision));
  }
  AddLog(QString());
}

// A type without a button keeps the button checked before, which then names the new type.
void EventEditModel::MChangeTypeClick(QObject*) {
  EditPanel& p = PanelMidiEdit;
  uint16_t type = 0;
  if (!SongVars.GetVar(kMidiType, type)) {
    AddLog(QStringLiteral("[-] MIDI Type is not defined."));
    return;
  }
  p.CheckMType(type);
  ShowChannelAndDelta(false);
  BtnEditModeText = QStringLiteral("Change MIDI Type");
  for (int k = 0; k < int(p.MType.size()); ++k) {
    if (!p.MType[size_t(k)].Checked || type == k) continue;
    type = uint16_t(k);
    SongVars.SetVar(kMidiType, int32_t(k));
    AddLog(QStringLiteral("[*] MIDI Type changed to %1.").arg(k));
  }
}

}  // namespace midiedit
