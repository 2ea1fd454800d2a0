#include "shell/UnitMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

#include "common/SystemRoutines.h"
#include "platform/audio/AudioChain.h"
#include "platform/core/Folders.h"
#include "platform/core/Processes.h"
#include "platform/core/RandomSource.h"
#include "shell/AppFolders.h"
#include "shell/UnitStart.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/ScaledLayout.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/WindowPlacement.h"

TFormMain* FormMain = nullptr;

bool TakeStartFile(const QStringList& arguments, QString& startFile) {
  bool any = false;
  startFile.clear();
  for (const QString& arg : arguments) {
    const QString name = QFileInfo(arg).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0 && name.mid(dot).toLower() == QStringLiteral(".ztl")) {
      startFile = arg;
      any = true;
    } else {
      startFile.clear();
    }
  }
  return any;
}

TFormMain::TFormMain(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("Zentrillo"));
  // The window opens as large as the screen holds it at the design's proportions, centred.
  ui::FitWindowToScreen(*this, QSize(kDesignWidth, kDesignHeight));
  ui::SetMainWindow(this);
  CreateControls();
}

TFormMain::~TFormMain() {
  // The timers' threads read the cells and the voices' fields, which go before the timers do.
  StopPlayTimers();
  // The grid panel listens to the song's cells: it goes first, with the page that holds it, as
  // child widgets would outlive the window's song.
  delete PanelSeq;
  PanelSeq = nullptr;
  GridPanel = nullptr;
}

void TFormMain::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The whole content is laid out at the form's design size; the scaled layout fits it to the
  // window.
  ScaledLayout1 = new QWidget(this, Qt::Window);
  ScaledLayout1->setObjectName(QStringLiteral("ScaledLayout1"));
  ScaledLayout1->setFixedSize(kDesignWidth, kDesignHeight);

  auto* transport = new QHBoxLayout();
  auto makeButton = [this, transport](const QString& name, const QString& text) {
    auto* b = new ui::TSpeedButton(ScaledLayout1, name);
    b->setText(text);
    transport->addWidget(b);
    return b;
  };
  SpBtnPlay = makeButton(QStringLiteral("SpBtnPlay"), QString());
  SpBtnStop = makeButton(QStringLiteral("SpBtnStop"), QString());
  SpBtnSaveProj = makeButton(QStringLiteral("SpBtnSaveProj"), tr("Save"));
  SpBtnSaveProj->setToolTip(QStringLiteral("Save project"));
  SpBtnClose = makeButton(QStringLiteral("SpBtnClose"), tr("Close"));
  SpBtnClose->setToolTip(QStringLiteral("Close"));
  CreateProjectControls(transport);
  SpBtnPlay->setEnabled(false);
  SpBtnSaveProj->setEnabled(false);
  SpBtnStop->StaysPressed = true;
  SpBtnStop->GroupName = QStringLiteral("Transport");
  SpBtnPlay->StaysPressed = true;
  SpBtnPlay->GroupName = QStringLiteral("Transport");

  SpBtnPlay->OnClick = [this](QObject* s) { SpBtnPlayClick(s); };
  SpBtnStop->OnClick = [this](QObject* s) { SpBtnStopClick(s); };
  SpBtnSaveProj->OnClick = [this](QObject* s) { SpBtnSaveProjClick(s); };
  SpBtnClose->OnClick = [this](QObject* s) { SpBtnCloseClick(s); };

  // Rows of the design, top to bottom; the home panel (keyboard and pages) fills the 470 units
  // below them.
  auto* body = new QVBoxLayout(ScaledLayout1);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  auto addRow = [this, body](const QString& name, int height) {
    auto* row = new QWidget(ScaledLayout1);
    row->setObjectName(name);
    row->setFixedSize(kDesignWidth, height);
    body->addWidget(row);
    return row;
  };
  auto* transportRow = addRow(QStringLiteral("PanelTransport"), 26);
  transport->setContentsMargins(4, 1, 4, 1);
  transportRow->setLayout(transport);
  QWidget* shellRow = addRow(QStringLiteral("PanelShell"), 26);
  CreateShellControls(shellRow);
  QWidget* tracksRow = addRow(QStringLiteral("PanelTracks"), 24);
  CreateComposeControls(tracksRow);
  QWidget* audioRow = addRow(QStringLiteral("PanelMixer"), 26);
  CreateSequencerControls(audioRow);
  // The audio file, the effect, the level meters and the recording share a row of their own.
  QWidget* audioFileRow = addRow(QStringLiteral("PanelAudio"), 26);
  auto* audioFileLayout = new QHBoxLayout(audioFileRow);
  audioFileLayout->setContentsMargins(4, 1, 4, 1);
  CreateAudioFileControls(audioFileRow);
  CreateVstControls(audioFileRow);
  QWidget* managerRow = addRow(QStringLiteral("PanelManager"), 62);
  CreateArrangementControls(managerRow);
  CreateAudioChain(audioFileRow);
  for (QWidget* g : {static_cast<QWidget*>(GaugeAVol1), static_cast<QWidget*>(GaugeAVol2),
                     static_cast<QWidget*>(GaugeRecVol1), static_cast<QWidget*>(GaugeRecVol2)})
    audioFileLayout->addWidget(g);
  // The export row is made inside the tracks row, beside the track buttons.
  auto* exportRow = new QWidget(tracksRow);
  exportRow->setObjectName(QStringLiteral("PanelExport"));
  CreateExportControls(exportRow);
  if (auto* box = qobject_cast<QBoxLayout*>(tracksRow->layout()->itemAt(0)->layout()))
    box->addWidget(exportRow);
  PanelSeq = new QWidget(ScaledLayout1);
  PanelSeq->setObjectName(QStringLiteral("PanelSeq"));
  body->addWidget(PanelSeq, 1);
  CreateGridControls(PanelSeq);
  CreateClipboardControls();  // the Copy and Paste buttons join PanelManagerBtns

  TimerChanging = new ui::TTimer(this, QStringLiteral("TimerChanging"), 100);
  TimerChanging->OnTimer = [this](QObject* s) { TimerChangingTimer(s); };
  CreateKeyboardControls();
  CreateTransportControls(transport);     // after the keyboard panel, which makes SpBtnPause
  CreateRecordingControls(audioFileRow);  // after the keyboard panel, which makes SpBtnRec
  audioFileLayout->addStretch(1);
  CreateLyricsControls(PanelLyrics);  // the lyrics page exists from here on
  CreateImportControls();             // the import buttons join the tracks' rows
  PlaceTrackControls();               // into the track control bars of the pages
  PlaceDesignControls();
  ScaledView = new ui::TScaledLayout(this, ScaledLayout1, QSize(kDesignWidth, kDesignHeight));
  outer->addWidget(ScaledView);
  setFocusProxy(ScaledView);
}

void TFormMain::FormCreate() {
  // Folders of the program and of this user.
  const QString programFile = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
  sAppDir = QFileInfo(programFile).absolutePath();
  sAppName = QFileInfo(programFile).fileName();
  const QString systemTemp = platform::SystemTempFolder();
  sMyMusic = platform::MusicFolder();
  if (!platform::FolderExists(sAppDir) || !platform::FolderExists(systemTemp)) {
    ui::Dialogs().ShowMessage(QStringLiteral("Error loading Zentrillo program file."));
    EndThisProgram(this);
    return;
  }

  const AppFolders folders = AppFolders::For(systemTemp, sMyMusic);
  for (const QString& f : {folders.publicRoot, folders.publicDir, folders.propertiesDir})
    platform::EnsureFolder(f);

  // Only one Zentrillo of a user may own the temporary folder: another one would empty it and
  // overwrite the undo snapshots of the first.
  // A folder of another user there is not trusted with the snapshots.
  if (!platform::EnsurePrivateFolder(folders.tempDir)) {
    ui::Dialogs().ShowMessage(QStringLiteral("Unable to create folder %1.").arg(folders.tempDir));
    EndThisProgram(this);
    return;
  }
  if (!tempLock_.Acquire(folders.tempDir)) {
    ui::Dialogs().ShowMessage(
        platform::FolderExists(folders.tempDir)
            ? QStringLiteral("Zentrillo is already running.")
            : QStringLiteral("Unable to create folder %1.").arg(folders.tempDir));
    EndThisProgram(this);
    return;
  }
  sTempDir = folders.tempDir;
  if (!platform::EnsureFolder(folders.demoDir)) {
    ui::Dialogs().ShowMessage(QStringLiteral("Unable to create folder %1.").arg(folders.demoDir));
    EndThisProgram(this);
    return;
  }
  sDemoDir = folders.demoDir;

  Loading = false;
  sStrtFileName.clear();
  NotWriteUndo = true;
  if (TakeStartFile(QCoreApplication::arguments(), sStrtFileName)) {
    Loading = true;
    LoadStartFile = true;
  }

  iSampleRate = 48000;
  iBits = 24;
  for (int t = 1; t <= 4; ++t) SetTrackVelocity(t, 126);
  Song.Settings.ch10Volume = 126;
  SelChVol = 126;
  for (int ch : {1, 2, 3, 4, 10}) {
    Song.Settings.ChannelPan(ch) = 63;
    Song.Settings.ChannelModulation(ch) = 0;
  }
  // The tracks' instruments are what their boxes show, whether or not a device plays them.
  iChInstr.Fill(0);
  for (int t = 1; t <= 4; ++t) iChInstr[t] = static_cast<uint8_t>(CBoxInstrTr[t]->ItemIndex());
  iSantChInstr.Fill(0);
  KeepSongPrograms();
  AddLow.Fill(4);
  AddHigh.Fill(7);
  dP.Fill(36);
  NoteNr = 36;
  PlayedBox = 1;
  SelSlot = 61;
  SelManBxs = 8;
  iVst3Nr = 1;
  MuteNr = Solonr = Lnr = iTrImp = 0;
  CellCount = iUndoNrMax = iUndoNr = 0;
  BoxClip.Note.Fill(0);
  imSec = 0;
  iWLng = iCorr = iTxtCount = iOggSampCnt = 0;
  iPlayedTxt = 0;
  iWavPos = iOggCurSamp = 0;
  sSampCount = sAddIndex = sTxtCount = sWCount = sTotCount = QStringLiteral("0");
  sRExt = QStringLiteral(".wav");
  for (QString* s :
       {&sProjName, &sUndoProjName, &sNewProjName, &sOpenedProj, &sTxtFileName, &sOldTxtName,
        &sNewTxtName, &sOrigFile, &sNewAFile, &sNewExt1, &sExt1, &sRecFileName})
    s->clear();
  BoxClip.Hint.Fill(QString());

  FillPlaybackDevices();
  if (CBoxPlay->count() > 0) platform::SeedRandomFromClock();

  FrmMainReady = true;
}

void TFormMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_ || event->spontaneous()) return;
  shown_ = true;
  if (qEnvironmentVariableIsSet("ZT_TRACE_WINDOWS"))
    qInfo("window shown: %s", qPrintable(windowTitle()));
  ui::Guard([this] {
    try {
      FormShow();
    } catch (const std::exception& e) {
      if (platform::OwnProcessEnding()) throw;
      // What FormShow cannot go on from: the start-up ends here with a clear message, and no
      // close writes the properties that were never applied.
      ScaledLayout1->setEnabled(false);
      ui::Dialogs().ShowMessage(
          QStringLiteral("Zentrillo could not start: %1").arg(QString::fromUtf8(e.what())));
      EndThisProgram(this);
    }
  });
}

void TFormMain::closeEvent(QCloseEvent* event) {
  bool allowClose = false;
  ui::Guard([&] { FormClose(allowClose); });
  if (allowClose)
    event->accept();
  else
    event->ignore();
}

void TFormMain::AskQuestion(const QString& text) {
  FormStart->LblMsg->setText(text);
  ui::Dialogs().ExecModal(*FormStart, text);
  // A question closed without a button is a Cancel: no caller is left with no answer.
  if (!DlgYes && !DlgNo && !DlgCancel) DlgCancel = true;
}

bool TFormMain::AskReplaceFile(const QString& path) {
  DlgYes = DlgNo = DlgCancel = false;
  AskQuestion(
      QStringLiteral("Do you want to replace existing file %1?").arg(QFileInfo(path).fileName()));
  const bool yes = DlgYes;
  DlgYes = DlgNo = DlgCancel = false;
  return yes;
}

void TFormMain::EditSignal(EditSignalKind kind) {
  WriteUndoProj = true;
  switch (kind) {
    case EditSignalKind::Plain:
      TimerChanging->SetEnabled(!LoadUndoProj);
      break;
    case EditSignalKind::OffWhileClosing:
      TimerChanging->SetEnabled(!LoadUndoProj && !ClosingProj);
      break;
    case EditSignalKind::OffWhileClosingOrBeat:
      TimerChanging->SetEnabled(!LoadUndoProj && !ClosingProj && !LoadBeat);
      break;
    case EditSignalKind::UntouchedWhileOpening:
      if (!WillOpenProj) TimerChanging->SetEnabled(!LoadUndoProj);
      break;
  }
  TimerChanging->Tag = 0;
}
