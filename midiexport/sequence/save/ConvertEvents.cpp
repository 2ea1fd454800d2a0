// Conversion of the events between the profiles of the tool's file formats.
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

namespace {

using Converter = void (MidiFileModel::*)();

// One known pair. `converter` is empty while no converter for the pair exists: the pair then
// converts nothing. `result` names both profiles afterwards; empty keeps them as they are.
struct ConversionRow {
  const char* from;
  const char* to;
  Converter converter;
  const char* result;
};

// Tested in this order; a conversion's result is the current profile for the rows after it.
const ConversionRow kConversions[] = {
    {"mid", "mid", &MidiFileModel::Convert_MID_FixTempo, ""},
    {"mid", "mdi", &MidiFileModel::Convert_MID_FixTempo, ""},
    {"mid", "xmi", &MidiFileModel::Convert_MID_XMI, "xmi"},
    {"mid", "mus", &MidiFileModel::Convert_MID_MUS, "mus"},
    {"mdi", "mid", &MidiFileModel::Convert_MDI_MID, "mid"},
    {"xmi", "mid", &MidiFileModel::Convert_XMI_MID, "mid"},
    {"cmf", "mid", &MidiFileModel::Convert_CMF_MID, "mid"},
    {"rol", "mid", &MidiFileModel::Convert_ROL_MID, "mid"},
    {"mus", "mid", &MidiFileModel::Convert_MUS_MID, "mid"},
    {"ims", "mid", &MidiFileModel::Convert_IMS_MID, "mid"},
    {"sop", "mid", &MidiFileModel::Convert_SOP_MID, "mid"},
    {"herad", "mid", &MidiFileModel::Convert_HERAD_MID, "mid"},
    {"herad", "herad_v2", &MidiFileModel::Convert_HERAD_HERAD_V2, "herad"},
};

}  // namespace

void MidiFileModel::ConvertEvents(const QByteArray& DestProfile) {
  conversionRefused_ = false;
  for (const ConversionRow& row : kConversions) {
    if (!row.converter || EventProfile != row.from || DestProfile != row.to) continue;
    (this->*row.converter)();
    if (*row.result && !conversionRefused_) EventProfile = ViewProfile = row.result;
  }
}

void MidiFileModel::RefuseConversion(const QString& line) {
  AddLog(line);
  conversionRefused_ = true;
}

void MidiFileModel::Convert_MID_FixTempo() {
  constexpr uint32_t kDefaultTempo = 500000;
  uint32_t tempo = kDefaultTempo;
  if (!SongVars.GetVar(QStringLiteral("InitTempo"), tempo)) tempo = kDefaultTempo;
  if (tempo == kDefaultTempo || Chunks.empty()) return;
  const size_t before = Chunks[0].Data.size();
  NewEvent(0, 0, kMetaStatus, 0x51);
  if (Chunks[0].Data.size() == before) return;
  Chunks[0].Data[0].Value = tempo;
  SongVars.SetVar(QStringLiteral("InitTempo"), int64_t(kDefaultTempo));
}

}  // namespace midiseq
