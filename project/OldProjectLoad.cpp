// Opening a project of the older format: the file is read and checked whole while the current
// song is still open, then taken into the emptied window's song through the controls that show
// each value, whose handlers bring their state along (volumes, drum notes, roots, tempo).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QThread>
#include <algorithm>

#include "project/OldProject.h"
#include "project/ProjectBaseline.h"
#include "project/ProjectLoad.h"
#include "project/StoredControls.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "shell/midi/UnitMIDI.h"
#include "song/NoteCells.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

using oldformat::OldProjectValue;

std::shared_ptr<TOldProjectLoad> ReadOldProject(const QString& path) {
  auto load = std::make_shared<TOldProjectLoad>();
  load->path = path;
  load->result = oldformat::ReadOldProjectFile(path, &load->readError);
  return load;
}

QString RefusalText(const TOldProjectLoad& load) {
  if (load.result.line != -2) return oldformat::kInvalidProjectFile;
  if (!QFileInfo::exists(load.path)) return QStringLiteral("Project file not exists!");
  return QStringLiteral("Project file \"%1\" could not be read. %2")
      .arg(QFileInfo(load.path).fileName(), load.readError);
}

// Each value goes to the song through the control that shows it, whose handler brings its
// state along; the song keeps what the control shows.
void Settings(TFormMain& f, const OldProjectValue& v) {
  using project::Shown;
  song::TSettings& s = f.Song.Settings;
  const auto key = static_cast<uint8_t>(v.key);
  const auto width = static_cast<uint8_t>(v.width);
  const auto density = static_cast<uint8_t>(v.density);
  s.melodic[1].root = Shown(f.CBoxRoot[1], v.root1);
  for (int t = 2; t <= 4; ++t)
    if (const int32_t root = v.root[static_cast<size_t>(t)]; root != 0)
      s.melodic[t].root = Shown(f.CBoxRoot[t], static_cast<int32_t>(int64_t{root} - 12));
  for (int t = 1; t <= 4; ++t) s.melodic[t].key = Shown(f.CBoxKey[t], key);
  for (int t : {1, 3, 4}) s.melodic[t].width = Shown(f.SpinWidth[t], int64_t{width});
  for (int t : {1, 4}) s.melodic[t].density = Shown(f.SpinDens[t], int64_t{density});
  s.repeat = v.repeat;
  f.ShowRepeatAndDelay();
  // The format keeps the sliders' values negated.
  project::SetBar(f.TrackBarAVol, -static_cast<double>(v.audioVolume));
  for (int t = 1; t <= 12; ++t)
    s.trackVolume[t] = Shown(f.TrackBarVol[t], -int64_t{v.trackVolume[static_cast<size_t>(t)]});
  // A box's new instrument selects its channel, which takes it into the song.
  for (int t = 1; t <= 4; ++t)
    project::SetIndex(f.CBoxInstrTr[t], v.instrument[static_cast<size_t>(t)]);
  for (int t = 5; t <= 12; ++t)
    s.drum[t].sound = Shown(f.CBoxDrum[t], v.drumSound[static_cast<size_t>(t)]);
}

void AudioFile(TFormMain& f, const QString& path) {
  f.sNewAFile = path;
  if (path.isEmpty() || path == QStringLiteral("0")) return;
  if (!QFileInfo(path).isFile()) {
    ui::Dialogs().ShowMessage(QStringLiteral("Audio file could not be found!"));
    return;
  }
  const QString suffix = QFileInfo(path).suffix().toLower();
  f.sExt1 = suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
  static const QStringList kAudio = {".wav", ".wave", ".wma", ".mp3", ".ogg"};
  if (kAudio.contains(f.sExt1)) {
    f.sNewExt1 = f.sExt1;
    f.WillOpenA = true;
    f.SpBtnCloseAClick(f.SpBtnCloseA);
  } else {
    f.sOrigFile.clear();
    ui::Dialogs().ShowMessage(QStringLiteral("Invalid audio file format."));
  }
}

// Only the cells with a note or hit are painted: the others stay as closing left them.
void PaintCells(TFormMain& f, const OldProjectValue& v) {
  song::TNoteCells& cells = f.Song.Cells;
  // Every note takes track 1's key as the song holds it now: the file's, where the box took it.
  const auto key = static_cast<uint8_t>(f.Song.Settings.melodic[1].key > 0 ? 1 : 0);
  for (int l = oldformat::line::kFirstCell; l <= oldformat::line::kLastCell; ++l) {
    const int n = oldformat::LineCell(l);
    const auto i = static_cast<size_t>(n);
    if (song::IsNoteCell(n)) {
      const int32_t note = v.note[i];
      if (note < 12 || note > 128) continue;  // no note the grid can name
      cells.SetNoteNumber(n, static_cast<uint8_t>(note));
      cells.SetHint(n, song::NoteNames(note));
      cells.SetKey(n, key);
      cells.SetColor(n, song::kLime);
    } else if (v.hit[i]) {
      cells.SetColor(n, n >= song::kMainCellCount ? song::kFuchsia : song::kAqua);
    }
  }
}

// The format keeps no arrangement: boxes 1 to 6 play in slots 1 to 6.
void Slots(TFormMain& f) {
  for (int k = 1; k <= 60; ++k) {
    const bool used = k <= 6;
    f.Song.Slot[k].Led = used ? 0 : 30;
    f.Song.Slot[k].Box = used ? k : 0;
  }
  f.RepaintSlotLights();
}

}  // namespace

bool project::CheckOldProjectToOpen(TFormMain& f) {
  if (!f.WillOpenProj) return true;
  if (!f.OldProjectLoad || f.OldProjectLoad->path != f.sNewProjName)
    f.OldProjectLoad = ReadOldProject(f.sNewProjName);
  if (f.OldProjectLoad->result.ok) return true;
  f.LoadOldProjFile();  // reports the file and drops the request
  return false;
}

void TFormMain::LoadOldProjFile() {
  Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
  // The file checked when the open began is used as it was checked; anything else is read now.
  std::shared_ptr<TOldProjectLoad> load = std::move(OldProjectLoad);
  if (!load || load->path != sNewProjName) load = ReadOldProject(sNewProjName);
  sNewAFile.clear();
  LoadStartFile = false;
  if (!load->result.ok) {
    // A refused file changes nothing of the song that is open: only the request is dropped.
    OpenProjDlgFileName.clear();
    sNewProjName.clear();
    WillOpenProj = false;
    WillCloseProj = false;
    LoadBeat = false;
    LoadUndoProj = false;
    SeqStop = false;
    ui::Dialogs().ShowMessage(RefusalText(*load));
    return;
  }
  project::LoadRequestGuard guard(*this, true);  // the older format also ends SeqStop
  const OldProjectValue& v = load->result.value;
  OldProjEncoding = static_cast<uint8_t>(v.encoding);
  WriteUndoProj = false;
  if (FormStart) FormStart->ShowProgressBox();

  // The track settings go in while the grid is empty, so a root change transposes nothing.
  Settings(*this, v);
  AudioFile(*this, v.audioFile);
  PaintCells(*this, v);
  Slots(*this);
  UpdateSongLength();

  OpenProjDlgFileName.clear();
  sProjName = sNewProjName;
  if (LblProj) LblProj->setText(QStringLiteral("Project : ") + QFileInfo(sProjName).fileName());
  sNewProjName.clear();

  // Channel 1 is set up last and stays the current one.
  for (int c = 16; c >= 1; --c) {
    FChannel = static_cast<uint8_t>(c);
    if (auto out = MidiOut()) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(c));
    if (SpinBoxCh) SpinBoxCh->SetValue(c);
    DoChChange();
  }
  // The tempo is held as a 32-bit float; the spin box clamps it to its range.
  const double tempo = std::clamp(v.tempo, -1e9, 1e9);
  Song.Settings.tempo = project::Shown(UpDownBPM, static_cast<double>(static_cast<float>(tempo)));
  UpdateBPM();
  StopReset();

  TimerChanging->Tag = 0;
  TimerChanging->SetEnabled(false);
  WillOpenProj = false;
  NewProjOpened = true;
  if (SpBtnTrack[1]) SpBtnTrack1Click(SpBtnTrack[1]);
  if (TrackBarMVol) TrackBarMVolChange(TrackBarMVol);
  LoadBeat = false;
  TimerChanging->SetEnabled(false);
  TimerChanging->Tag = 0;

  ++iUndoNrMax;
  iUndoNr = iUndoNrMax;
  iUndoNrFirst = iUndoNr;  // the history starts with the song as opened
  sUndoProjName = QDir(sTempDir).filePath(QStringLiteral("Zentrillo7Undo%1.ztl").arg(iUndoNr));
  WriteUndoFile();
  project::RememberOpened(*this, load->result.lines,
                          oldformat::WriteOldProjectLines(project::GatherOldProject(*this)));
  if (FormStart) FormStart->HideProgressBox();
  SeqStop = false;
  ProjChange = false;
}
