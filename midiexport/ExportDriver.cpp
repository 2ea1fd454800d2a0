// The export panel of the main window and the staged export it starts: the conductor track at
// once, then one stage on each 100 ms tick of TimerProgress (melodic tracks 1 to 4, the
// percussion track with the file, one idle tick), and the finish, which reports the export or
// hands the file to the score program. The stages run on a worker thread over a snapshot of
// the song, so the window and a playing song go on meanwhile. An export for the score program
// starts only once a score program that was open has ended, since it may still save into the
// score file while it closes.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

#include "common/ScoreHandOff.h"
#include "midiexport/ExportSnapshot.h"
#include "midiexport/ScoreViewer.h"
#include "midiexport/UnitMidiFile.h"
#include "midiexport/export/ExportJob.h"
#include "midiexport/sequence/save/SaveFile.h"
#include "midiexport/sequence/smf/LyricEvents.h"
#include "platform/core/Folders.h"
#include "platform/core/Processes.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

void EnableExportControls(TFormMain& f, bool on) {
  f.SpBtnSheet->setEnabled(on);
  f.SpBtnExport->setEnabled(on);
  f.CBoxTimeSign->setEnabled(on);
  f.EditCopyRight->setEnabled(on);
  // A busy bar spins; a stopped one shows nothing and takes no animation frames.
  f.AniIndicator->setEnabled(!on);
  f.AniIndicator->setRange(0, on ? 1 : 0);
  f.AniIndicator->setValue(0);
}

// A style animates a busy bar on a timer of its own and stops only when the bar's next frame is
// refused; some styles never refuse one once the bar is back at rest, and the bar would repaint
// about 60 times a second for good. A bar at rest refuses every frame here.
class TRestingBarFrames : public QObject {
 public:
  explicit TRestingBarFrames(QProgressBar* bar) : QObject(bar), bar_(bar) {
    bar->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == bar_ && e->type() == QEvent::StyleAnimationUpdate &&
        bar_->minimum() < bar_->maximum()) {
      e->ignore();  // the animation stops
      return true;
    }
    return false;
  }

 private:
  QProgressBar* bar_;
};

void FillEmptyCopyright(QLineEdit& edit) {
  if (edit.text().isEmpty()) edit.setText(QStringLiteral("Zentrillo"));
}

// The fixed file of the score view.
QString ScoreMidiFile() {
  return QDir(QDir(platform::PublicFolder()).filePath(QStringLiteral("Zentrillo72")))
      .filePath(QStringLiteral("ZentrilloProject.mid"));
}

// An export runs, or the score button waits for an old score program to end.
bool ExportOrHandOffRunning(const TFormMain& f) {
  return f.ExportRun || f.ScoreView->Pending();
}

// Names `file` in the MIDI list file and starts the score program on it.
void OpenScoreOn(TFormMain& f, const QString& file) {
  const QString list = score_handoff::MidiListFile(f.sTempDir);
  QString error;
  if (!score_handoff::WriteMidiListFile(list, file, &error)) {
    ui::Dialogs().ShowMessage(midiexport::CannotCreateMessage(list, error));
    return;
  }
  f.ScoreView->Open(list);
}

// The export writes no lyrics: lyrics in the score file were saved there by the score program.
// A file too large to look through is taken to hold some.
bool HoldsSavedLyrics(const QString& path) {
  constexpr qint64 kLargestLooked = qint64(256) << 20;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  if (file.size() > kLargestLooked) return true;
  return midiseq::HoldsLyrics(file.readAll());
}

// What marks one state of a file: its size and the time it was last written.
std::pair<qint64, QDateTime> FileMark(const QString& path) {
  const QFileInfo info(path);
  return {info.size(), info.lastModified()};
}

// Asks whether the lyrics saved in the score file are to be replaced; nothing on Cancel.
std::optional<TFormMain::TLyricsAnswer> AskAboutSavedLyrics(TFormMain& f) {
  const std::pair<qint64, QDateTime> file = FileMark(ScoreMidiFile());
  f.AskQuestion(QStringLiteral("Do you want to replace the lyrics saved in Clefwarden?"));
  const bool replace = f.DlgYes, keep = f.DlgNo;
  f.DlgYes = f.DlgNo = f.DlgCancel = false;
  if (!replace && !keep) return std::nullopt;
  return TFormMain::TLyricsAnswer{replace, file};
}

// A finished export holds the tool window's previous sequence, some megabytes in small pieces:
// it is freed on a thread of its own, here only when no thread can be had.
void FreeOnItsOwnThread(std::future<void>& slot, std::shared_ptr<midiexport::ExportJob> run) {
  try {
    slot = std::async(std::launch::async, [run = std::move(run)]() mutable { run.reset(); });
  } catch (const std::system_error&) {
  }
}

}  // namespace

void TFormMain::CreateExportControls(QWidget* parent) {
  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(0, 0, 0, 0);
  SpBtnExport = new ui::TSpeedButton(parent, QStringLiteral("SpBtnExport"));
  SpBtnExport->setText(QStringLiteral("ExportMIDI"));
  SpBtnExport->setToolTip(QStringLiteral("Save as MIDI file"));
  SpBtnExport->OnClick = [this](QObject* s) { SpBtnExportClick(s); };
  SpBtnSheet = new ui::TSpeedButton(parent, QStringLiteral("SpBtnSheet"));
  SpBtnSheet->setText(QStringLiteral("NoteSheet"));
  SpBtnSheet->setToolTip(QStringLiteral("View music notation"));
  SpBtnSheet->OnClick = [this](QObject* s) { SpBtnSheetClick(s); };
  EditCopyRight = new QLineEdit(parent);
  EditCopyRight->setObjectName(QStringLiteral("EditCopyRight"));
  EditCopyRight->setText(QStringLiteral("Zentrillo"));
  EditCopyRight->setToolTip(QStringLiteral("Copyright text"));
  CBoxTimeSign = new ui::TComboBox(parent, QStringLiteral("CBoxTimeSign"));
  CBoxTimeSign->AddItems({QStringLiteral("2/4"), QStringLiteral("3/4"), QStringLiteral("4/4"),
                          QStringLiteral("2/2"), QStringLiteral("3/2"), QStringLiteral("4/2"),
                          QStringLiteral("3/8")});
  CBoxTimeSign->setCurrentIndex(2);
  CBoxTimeSign->setToolTip(QStringLiteral("Time signature"));
  AniIndicator = new QProgressBar(parent);
  AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
  AniIndicator->setTextVisible(false);
  AniIndicator->setMaximumWidth(60);
  AniIndicator->setRange(0, 1);
  AniIndicator->setValue(0);
  AniIndicator->setEnabled(false);
  new TRestingBarFrames(AniIndicator);
  row->addWidget(SpBtnExport);
  row->addWidget(SpBtnSheet);
  row->addWidget(EditCopyRight);
  row->addWidget(CBoxTimeSign);
  row->addWidget(AniIndicator);
  row->addStretch(1);
  TimerProgress = new ui::TTimer(this, QStringLiteral("TimerProgress"), 100);
  TimerProgress->OnTimer = [this](QObject* s) { TimerProgressTimer(s); };
  ScoreView = new midiexport::ScoreViewer(
      this, QDir(platform::SiblingProgramFolder()).filePath(kScoreProgramName));

  // The buttons that do nothing: the song manager's length display and the test panel's.
  if (SpBtnLength) SpBtnLength->OnClick = [this](QObject* s) { SpBtnLengthClick(s); };
  if (PanelTest) {
    SpBtnTest2 = new ui::TSpeedButton(PanelTest, QStringLiteral("SpBtnTest2"));
    SpBtnTest2->setText(QStringLiteral("Test2"));
    SpBtnTest2->OnClick = [this](QObject* s) { SpBtnTest2Click(s); };
    if (PanelTest->layout()) PanelTest->layout()->addWidget(SpBtnTest2);
  }
}

void TFormMain::SpBtnLengthClick(QObject*) {}

void TFormMain::SpBtnTest2Click(QObject*) {}

void TFormMain::SpBtnExportClick(QObject*) {
  if (ExportOrHandOffRunning(*this)) return;
  FillEmptyCopyright(*EditCopyRight);
  TimerProgress->SetEnabled(true);
  FormMidiFile->MSaveAsClick(FormMidiFile->MSaveAs);
}

void TFormMidiFile::MSaveClick(QObject*) {
  MSaveAsClick(MSaveAs);
}

void TFormMidiFile::MSaveAsClick(QObject*) {
  TFormMain& f = *FormMain;
  if (ExportOrHandOffRunning(f)) return;
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Save MIDI File");
  spec.folder = f.ProjectDialogFolder();
  spec.fileName = f.ExportFileName();
  spec.filter = QStringLiteral("Standard MIDI file (*.mid)");
  QString name = ui::Dialogs().SaveFile(spec);
  const auto stop = [&f] { f.TimerProgress->SetEnabled(false); };
  if (name.isEmpty()) return stop();
  if (midiseq::FileExtension(name).isEmpty()) name += QStringLiteral(".mid");
  if (midiseq::FileExtension(name) != QStringLiteral(".mid")) return stop();
  // The dialog does not ask: the question is about the file the export writes, ".mid" and all,
  // and never about a name the export refuses.
  if (QFileInfo::exists(name) && !f.AskReplaceFile(name)) return stop();
  f.BeginExport(name);
}

void TFormMidiFile::SaveMidi() {
  TFormMain& f = *FormMain;
  if (f.ExportRun) return;
  f.ViewSheet = true;
  f.BeginExport(ScoreMidiFile());
}

void TFormMain::BeginExport(const QString& fileName) {
  FormMidiFile->MidiFileName = fileName;
  EnableExportControls(*this, false);
  SpBtnExport->setText(QStringLiteral("CreateMIDI"));
  ExportRun = std::make_shared<midiexport::ExportJob>(midiexport::TakeExportSong(*this), fileName);
  ExportRun->RunStage();
  TimerProgress->Tag = ExportRun->Tag();
}

void TFormMain::StopExport() {
  if (TimerProgress) TimerProgress->SetEnabled(false);
  if (ScoreView) ScoreView->Cancel();
  // A stage at work ends first; the file is replaced whole or not at all.
  ExportRun.reset();
  ViewSheet = false;
}

void TFormMain::SpBtnSheetClick(QObject*) {
  if (ExportOrHandOffRunning(*this)) return;
  // Lyrics saved into the score file are asked about before an open score program is ended,
  // so that Cancel leaves it as it is.
  std::optional<TLyricsAnswer> answer;
  CheckCellsUsed();
  if (CellUsed && HoldsSavedLyrics(ScoreMidiFile())) {
    answer = AskAboutSavedLyrics(*this);
    if (!answer) return;
  }
  // A score program that is open may save lyric edits into the score file while it closes:
  // the song is handed over once it has gone, and not at all when its user keeps it open.
  EnableExportControls(*this, false);
  ScoreView->AfterEnded(
      sTempDir, [this, answer] { HandOverToScore(answer); },
      [this] { EnableExportControls(*this, true); });
}

void TFormMain::HandOverToScore(const std::optional<TLyricsAnswer>& asked) {
  CheckCellsUsed();
  if (!CellUsed) {
    // An empty song opens an empty score, not the song handed over last time.
    EnableExportControls(*this, true);
    ViewSheet = false;
    QFile::remove(score_handoff::MidiListFile(sTempDir));
    ScoreView->Open();
    return;
  }
  const QString score = ScoreMidiFile();
  if (HoldsSavedLyrics(score)) {
    // The answer given at the press holds for the file it was given about; lyrics that the
    // closing score program saved since are asked about again.
    std::optional<TLyricsAnswer> answer = asked;
    if (!answer || answer->file != FileMark(score)) answer = AskAboutSavedLyrics(*this);
    if (!answer || !answer->replace) {
      // No keeps the file and shows it with its lyrics.
      EnableExportControls(*this, true);
      if (answer) OpenScoreOn(*this, score);
      return;
    }
  }
  FillEmptyCopyright(*EditCopyRight);
  TimerProgress->SetEnabled(true);
  FormMidiFile->SaveMidi();
}

void TFormMain::TimerProgressTimer(QObject*) {
  // Ticks while the save dialog is open, or while a stage is still at work, wait.
  if (!ExportRun || ExportRun->Busy()) return;
  TimerProgress->Tag = ExportRun->Tag();
  if (TimerProgress->Tag > 6) {
    std::shared_ptr<midiexport::ExportJob> run = std::move(ExportRun);
    const QString file = run->Model().MidiFileName;
    const QString reason = run->Failure().isEmpty() ? run->Model().SaveError : run->Failure();
    const bool saved = run->Saved();
    if (FormMidiFile) run->HandOver(*FormMidiFile);
    FreeOnItsOwnThread(ExportLeftovers, std::move(run));
    EnableExportControls(*this, true);
    TimerProgress->Tag = 0;
    TimerProgress->SetEnabled(false);
    SpBtnExport->setText(QStringLiteral("ExportMIDI"));
    const bool forScore = std::exchange(ViewSheet, false);
    if (!saved) {
      ui::Dialogs().ShowMessage(midiexport::CannotCreateMessage(file, reason));
      return;
    }
    if (!forScore) {
      ui::Dialogs().ShowMessage(QStringLiteral("Exporting completed."));
      return;
    }
    OpenScoreOn(*this, file);
    return;
  }
  if (TimerProgress->Tag == 6) {
    ExportRun->SetTag(7);
    return;
  }
  if (TimerProgress->Tag == 1) SpBtnExport->setText(QStringLiteral("Exporting..."));
  ExportRun->StartStage();
}
