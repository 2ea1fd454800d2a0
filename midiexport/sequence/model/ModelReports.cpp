// The song length, the statistics, the variables and the change-channel command.
#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/model/SongReports.h"

namespace midiseq {

// Turns the song into text for the log: its length, its statistics and its variables. The figures
// are worked out by free functions that take the tracks and SongVars, while the handlers collect
// the inputs and hand the result to AddLog.
uint64_t MidiFileModel::CalcTotalTicks() const {
  return TotalTicks(Chunks, SongVars);
}

// A division of 0 would give no time: it counts as not defined.
void MidiFileModel::MCalcLenClick(QObject*) {
  const uint64_t ticks = CalcTotalTicks();
  int8_t smpte = 0;
  // A song without SMPTE is timed with 0, the same fallback LogSongInfo uses before it reports
  // PPQN. Division has no such fallback, so its absence ends the command.
  if (!SongVars.GetVar(QStringLiteral("SMPTE"), smpte)) smpte = 0;
  uint16_t division = 0;
  if (!SongVars.GetVar(QStringLiteral("Division"), division) || division == 0) {
    AddLog(QStringLiteral("[-] Division is not defined."));
    return;
  }
  AddLog(SongLengthReport(ticks, smpte, division));
}

void MidiFileModel::MStatsClick(QObject*) {
  AddLog(SongStatistics(Chunks));
}

void MidiFileModel::MShowVarsClick(QObject*) {
  AddLog(QStringLiteral("[*] Internal variables:"));
  AddLog(QStringLiteral("Container = ") + QString::fromLatin1(Container));
  AddLog(QStringLiteral("EventFormat = ") + QString::fromLatin1(EventFormat));
  AddLog(QStringLiteral("EventProfile = ") + QString::fromLatin1(EventProfile));
  for (const SongVarStore::Row& r : SongVars.Rows())
    AddLog(r.Key + QStringLiteral(" = ") + r.Value);
}

void MidiFileModel::ChangeChannel1Click(QObject*) {
  FillEvents(TrkCh.ItemIndex);
  ChkButtons();
  CalculateEvnts();
}

}  // namespace midiseq
