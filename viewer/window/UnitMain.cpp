/*
 * Builds the main window, starts it up, routes its keys and wheel turns, and takes it down. The
 * constructor lays out the sheet, tool panel and menus; the first show sets the fonts and creates
 * the player, and a delayed step then opens the song named by the hand-off, if there is one. An
 * event filter on the whole application brings keys and wheel turns from the window's controls to
 * one handler each. Closing and Esc meet in EndProgram, which lets the clean-up run once.
 */
#include "viewer/window/UnitMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "common/ScoreHandOff.h"
#include "common/SystemRoutines.h"
#include "common/WaveTimer.h"
#include "platform/core/Folders.h"
#include "platform/core/Processes.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"
#include "ui/WindowPlacement.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/playback/MidiFile3.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/print/PrintCommand.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/window/FlowLayout.h"
#include "viewer/window/Gauge.h"
#include "viewer/window/MidiUndo.h"

namespace clefwarden {

namespace {

constexpr int kClientWidth = 1084;
constexpr int kClientHeight = 647;
constexpr int kToolPanelHeight = 80;
constexpr int kToolPanelMargin = 4;
constexpr int kButtonSpacing = 6;
constexpr int kButtonRowSpacing = 3;

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text,
                       const QString& hint) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  // Tab reaches the button but a click does not focus it, so clicking leaves the focus where it
  // was, for instance in the text editor.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

ui::TSpeedButton* NewTransportButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new ui::TSpeedButton(parent, QLatin1String(name));
  button->setText(text);
  button->setToolTip(text);
  button->StaysPressed = true;
  button->GroupName = QStringLiteral("Transport");
  return button;
}

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
  FormCreate();
}

// The application must not call a filter that is being destroyed, and the progress timer's
// callback holds this window while it ticks on another thread, so both are cut off first.
TFormMain::~TFormMain() {
  qApp->removeEventFilter(this);
  if (TimerProg) TimerProg->SetEnabled(false);
}

void TFormMain::FormCreate() {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("Clefwarden"));

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Client"));
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  MusicNotes = new TMusicNotesPanel(client);
  MusicNotes->setObjectName(QStringLiteral("MusicNotes"));
  MusicNotes->setAutoFillBackground(true);
  QPalette white = MusicNotes->palette();
  white.setColor(QPalette::Window, Qt::white);
  MusicNotes->setPalette(white);
  column->addWidget(MusicNotes, 1);
  // The command is given references to the sheet and the printer target, so both exist before it.
  // The target is also declared before the command in the class and is therefore destroyed after
  // it.
  PrintTarget = std::make_unique<TPrinterTarget>();
  PrintCommand = std::make_unique<TPrintCommand>(*MusicNotes, *PrintTarget);
  // The editor is a child of the sheet but in no layout, so its geometry is set by hand: once
  // below, then by eventFilter at every resize of the sheet.
  MemoTxt = new QPlainTextEdit(MusicNotes);
  MemoTxt->setObjectName(QStringLiteral("MemoTxt"));
  MemoTxt->setPlainText(QStringLiteral("Text editor"));
  BuildToolPanel();
  column->addWidget(ButtonsPanel);
  setCentralWidget(client);
  BuildMenus();
  BuildTransport();
  // Fixing the client's size for a moment makes adjustSize give the window exactly 1084 by 647
  // inside, with the menu bar added on top. The limits are then lifted so that the window can be
  // resized.
  client->setFixedSize(kClientWidth, kClientHeight);
  adjustSize();
  client->setMinimumSize(0, 0);
  client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  layout()->activate();  // the window's minimum size is its controls' again, not the client's
  MemoTxt->setGeometry(MusicNotes->rect());
  MusicNotes->installEventFilter(this);

  sAppDir = platform::ProgramFolder();
  sAppName = QFileInfo(platform::OwnExecutablePath()).fileName();
  // What the window is wider than its client. It has to be taken while the client still has its
  // laid-out width, before the window is fitted to the screen.
  iSideWidth = width() - kClientWidth;
  // As large as the screen holds it at the proportions it was laid out in, centred; zooming
  // never makes it narrower than it opened.
  ui::FitWindowToScreen(*this, size(), [this] { iMinWidth = width(); });
  sTempDir = platform::SystemTempFolder();
  FPlayerOption = TPlayerOption::withPlayer;

  TimerStart = new QTimer(this);
  TimerStart->setObjectName(QStringLiteral("TimerStart"));
  TimerStart->setInterval(500);
  connect(TimerStart, &QTimer::timeout, this, &TFormMain::TimerStartTimer);

  TimerProg = new TMultimediaTimer(this);
  TimerProg->setObjectName(QStringLiteral("TimerProg"));
  TimerProg->SetInterval(200);
  TimerProg->SetResolution(200);
  // The queued call returns at once, so the timer's thread does not wait for the GUI thread, and a
  // tick can still arrive after the timer was switched off.
  TimerProg->OnTimer = [this](QObject*) {
    QMetaObject::invokeMethod(this, &TFormMain::TimerProgTimer, Qt::QueuedConnection);
  };

  // From here on eventFilter sees the events of the whole application. It uses the sheet, the
  // editor and the central widget, so these must exist first.
  qApp->installEventFilter(this);
  SetupLyrics();
  DisableFileMenus();  // no file yet; the lyric menus exist from here on
}

void TFormMain::BuildToolPanel() {
  ButtonsPanel = new QWidget(this);
  ButtonsPanel->setObjectName(QStringLiteral("ButtonsPanel"));
  // 80 high at least; the buttons wrap into more rows on a narrow window and the panel grows.
  ButtonsPanel->setMinimumHeight(kToolPanelHeight);
  auto* row = new QHBoxLayout(ButtonsPanel);
  row->setContentsMargins(6, kToolPanelMargin, 6, kToolPanelMargin);
  // The height left between the margins: 80 - 2 * 4 = 72. It caps both track bars and is handed to
  // the button layout.
  const int inner = kToolPanelHeight - 2 * kToolPanelMargin;

  auto* synth = new QVBoxLayout;
  LblSynthesizer = new QLabel(QStringLiteral("Synth device"), ButtonsPanel);
  CbSynthesizer = new ui::TComboBox(ButtonsPanel, QStringLiteral("CbSynthesizer"));
  CbSynthesizer->setToolTip(QStringLiteral("Midi out device"));
  CbSynthesizer->setMinimumWidth(160);
  synth->addWidget(LblSynthesizer);
  synth->addWidget(CbSynthesizer);
  row->addLayout(synth);

  TbVolume = new ui::TTrackBar(ButtonsPanel, QStringLiteral("TbVolume"), Qt::Vertical);
  TbVolume->SetRange(-127, 0);
  TbVolume->SetValue(-102);
  TbVolume->setTickInterval(16);
  TbVolume->setTickPosition(QSlider::TicksRight);
  TbSpeed = new ui::TTrackBar(ButtonsPanel, QStringLiteral("TbSpeed"), Qt::Vertical);
  TbSpeed->SetRange(-150, -50);
  TbSpeed->SetValue(-100);
  TbSpeed->setSingleStep(2);
  TbSpeed->setTickInterval(10);
  TbSpeed->setTickPosition(QSlider::TicksRight);
  for (ui::TTrackBar* bar : {TbVolume, TbSpeed}) {
    bar->setMaximumHeight(inner);
    row->addWidget(bar);
  }

  Gauge1 = new TGauge(ButtonsPanel, QStringLiteral("Gauge1"));
  Gauge1->setFixedSize(40, 40);
  Gauge1->setVisible(false);
  Gauge1->setEnabled(false);
  row->addWidget(Gauge1);

  auto* buttons = new TFlowLayout(kButtonSpacing, kButtonRowSpacing, inner);
  row->addLayout(buttons, 1);
  BtnReset = NewButton(ButtonsPanel, "BtnReset", QStringLiteral("Reset"),
                       QStringLiteral("Reset settings"));
  buttons->addWidget(BtnReset);
  BtnPlay = NewTransportButton(ButtonsPanel, "BtnPlay", QStringLiteral("Play"));
  BtnPause = NewTransportButton(ButtonsPanel, "BtnPause", QStringLiteral("Pause"));
  BtnStop = NewTransportButton(ButtonsPanel, "BtnStop", QStringLiteral("Stop"));
  BtnStop->SetIsPressed(true);
  for (ui::TSpeedButton* b : {BtnPlay, BtnPause, BtnStop}) buttons->addWidget(b);

  // Each row holds the address of the member that receives its button, and the order of the rows
  // is the order on the panel. A new button needs its member and a row here.
  struct TButtonSpec {
    QPushButton** field;
    const char* name;
    const char* text;
    const char* hint;
  };
  const TButtonSpec specs[] = {
      {&BtnOpemM, "BtnOpemM", "Open", "Open MIDI file"},
      {&BtnCloseM, "BtnCloseM", "Close", "Close MIDI file"},
      {&BtnOpenTxt, "BtnOpenTxt", "Open text", "Open text file"},
      {&BtnSaveTxt, "BtnSaveTxt", "Save text", "Save text file"},
      {&BtnCloseTxt, "BtnCloseTxt", "Close text", "Close text file"},
      {&BtnAddToM, "BtnAddToM", "Add lyrics", "Add lyrics to MIDI file"},
      {&BtnRemove, "BtnRemove", "Remove lyrics", "Remove lyrics from MIDI file"},
      {&BtnSaveMidi, "BtnSaveMidi", "Save", "Save MIDI file"},
      {&BtnUndoMidi, "BtnUndoMidi", "Undo", "Undo MIDI file"},
      {&BtnRedoMidi, "BtnRedoMidi", "Redo", "Redo MIDI file"},
      {&BtnPrint, "BtnPrint", "Print", "Print"},
      {&BtnExit, "BtnExit", "Exit", "Exit"},
  };
  for (const TButtonSpec& spec : specs) {
    *spec.field =
        NewButton(ButtonsPanel, spec.name, QLatin1String(spec.text), QLatin1String(spec.hint));
    buttons->addWidget(*spec.field);
  }

  // The file, history, print and exit buttons run the same slots as their menu items, so a change
  // to a slot changes both.
  connect(BtnReset, &QPushButton::clicked, this, &TFormMain::BtnResetClick);
  connect(BtnOpemM, &QPushButton::clicked, this, &TFormMain::MenuOpenFileClick);
  connect(BtnCloseM, &QPushButton::clicked, this, &TFormMain::MenuCloseFileClick);
  connect(BtnSaveMidi, &QPushButton::clicked, this, &TFormMain::MenuSaveClick);
  connect(BtnUndoMidi, &QPushButton::clicked, this, &TFormMain::BtnUndoMidiClick);
  connect(BtnRedoMidi, &QPushButton::clicked, this, &TFormMain::BtnRedoMidiClick);
  connect(BtnPrint, &QPushButton::clicked, this, &TFormMain::MenuPrintClick);
  connect(BtnExit, &QPushButton::clicked, this, &TFormMain::menuExitClick);
}

void TFormMain::BuildMenus() {
  MenuFile = menuBar()->addMenu(QStringLiteral("File"));
  MenuFile->setObjectName(QStringLiteral("MenuFile"));
  auto add = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  menuOpenFile = add(MenuFile, "menuOpenFile", QStringLiteral("Open MIDI file"),
                     &TFormMain::MenuOpenFileClick);
  // F9 is answered by the window's key filter, wherever the focus lies.
  menuSave =
      add(MenuFile, "menuSave", QStringLiteral("Save MIDI file\tF9"), &TFormMain::MenuSaveClick);
  menuSaveAs = add(MenuFile, "menuSaveAs", QStringLiteral("Save MIDI file as ..."),
                   &TFormMain::MenuSaveAsClick);
  menuCloseFile = add(MenuFile, "menuCloseFile", QStringLiteral("Close MIDI file"),
                      &TFormMain::MenuCloseFileClick);
  menuPrint = add(MenuFile, "menuPrint", QStringLiteral("Print"), &TFormMain::MenuPrintClick);
  MenuFile->addSeparator();
  menuExit = add(MenuFile, "menuExit", QStringLiteral("Exit"), &TFormMain::menuExitClick);
  menuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Ctrl+Q also works while another, non-modal window of the program is active. Adding the action
  // to the window itself ties the shortcut to more than the menu.
  menuExit->setShortcutContext(Qt::ApplicationShortcut);
  addAction(menuExit);

  MenuEdit = menuBar()->addMenu(QStringLiteral("Edit"));
  MenuEdit->setObjectName(QStringLiteral("MenuEdit"));
  MenuUndoMidi =
      add(MenuEdit, "MenuUndoMidi", QStringLiteral("Undo MIDI"), &TFormMain::BtnUndoMidiClick);
  MenuRedoMidi =
      add(MenuEdit, "MenuRedoMidi", QStringLiteral("Redo MIDI"), &TFormMain::BtnRedoMidiClick);
  MenuUndoMidi->setEnabled(false);
  MenuRedoMidi->setEnabled(false);
  BuildViewMenus();
  BuildTrackMenu();
  BuildNotesMenu();
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormShow();
}

// Qt sends a show event each time the window is shown again, but the start-up below must run once;
// shown_ sees to that. The player is created before the reset, whose bar handlers run even when no
// bar moves, and the timer that opens the handed-over song starts last, when the rest is ready.
void TFormMain::FormShow() {
  if (shown_) return;
  shown_ = true;
  const bool segoe = QFontDatabase::hasFamily(QStringLiteral("Segoe UI"));
  const QString face = segoe ? QStringLiteral("Segoe UI") : QStringLiteral("Tahoma");
  QString name;
  int size = 0;
  int style = 0;
  bool antialiasing = false;
  MusicNotes->GetTitleFont(name, size, style, antialiasing);
  // The sheet's fonts are set only where they differ from what it already has. With Segoe UI the
  // letters get size 13, with the Tahoma fallback 12; the title is 16 in either case.
  if (name != face || size != 16 || style != 1 || !antialiasing)
    MusicNotes->SetTitleFont(face, 16, 1, true);
  const int letterSize = segoe ? 13 : 12;
  MusicNotes->GetLettersFont(name, size, style, antialiasing);
  if (name != face || size != letterSize || style != 0 || !antialiasing)
    MusicNotes->SetLettersFont(face, letterSize, 0, true);
  ZoomTag = 100;
  ClearSheetImage();
  CreatePlayer();
  BtnResetClick();
  BtnReset->setFocus();
  TimerStart->start();
}

void TFormMain::TimerStartTimer() {
  // The timer repeats by default; stopping it at the first tick makes this a single delayed step.
  TimerStart->stop();
  const std::optional<QString> named = score_handoff::ReadMidiListFile(
      score_handoff::MidiListFile(score_handoff::HandOffFolder(sTempDir)));
  if (!named) {
    Trace(QStringLiteral("hand-off: nothing to open"));
    return;
  }
  // Made absolute now, so that the path kept for the song does not depend on the working directory
  // later.
  const QString path = QFileInfo(*named).absoluteFilePath();
  StartProgress();
  const QString ext = LowerExtensionOf(path);
  std::unique_ptr<TMidiFile> song = ReadSong(path, false);
  if (!song) {
    // A refused file has to end the progress too, or the gauge would go on turning.
    EndProgress(path);
    Trace(QStringLiteral("hand-off: refused ") + path);
    return;
  }
  // Set only once the song was read, so a refused file leaves the old extension in place.
  // "/a/Song.KAR" gives ".kar".
  sExt = ext;
  // The sheet shows the song and the player reads it too, or Play would find no file.
  OpenFile(path, std::move(song));
  StartHistory(path);
  // The editor covers the whole sheet, so the song is visible only when it is hidden.
  MemoTxt->hide();
  EndProgress(path);
  Trace(QStringLiteral("hand-off: opened ") + path);
}

void TFormMain::StartProgress() {
  // The name doubles as the sign that the work is done: empty means still running. It is cleared
  // before the timer starts, or the first tick would find the previous name and stop the gauge.
  sOpenMidiName.clear();
  Gauge1->setVisible(true);
  Gauge1->setEnabled(true);
  TimerProg->SetEnabled(true);
}

// `FileName` must not be empty, even after a refusal, because an empty name keeps the indicator
// going. The gauge is hidden by the next tick, not here.
void TFormMain::EndProgress(const QString& FileName) {
  sOpenMidiName = FileName;
}

void TFormMain::TimerProgTimer() {
  if (!TimerProg->Enabled()) return;  // a tick queued before the indicator stopped
  Gauge1->AddProgress(10);
  // The gauge shows activity, not a measured share of the work: it climbs by 10 and starts over at
  // 100, so ten ticks of 200 ms make a round of about two seconds.
  if (Gauge1->Progress() >= 100) Gauge1->SetProgress(0);
  if (sOpenMidiName.isEmpty()) return;
  Gauge1->setEnabled(false);
  TimerProg->SetEnabled(false);
  Gauge1->SetProgress(0);
  Gauge1->setVisible(false);
}

bool TFormMain::FormKeyDown(int Key) {
  switch (Key) {
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay:
    case Qt::Key_Pause:
      // The pressed Play button decides the direction. The media keys toggle, so even the Play key
      // pauses a playing song, while the Pause key only pauses; when nothing plays it is taken
      // without effect. The handlers are called directly and the buttons set afterwards, because
      // SetTransportButtonDown runs no handler.
      if (BtnPlay->IsPressed()) {
        BtnPauseClick();
        SetTransportButtonDown(QStringLiteral("BtnPause"), true, true);
      } else if (Key != Qt::Key_Pause) {
        BtnPlayClick();
        SetTransportButtonDown(QStringLiteral("BtnPlay"), true, true);
      }
      return true;
    case Qt::Key_F9:
      MenuSaveClick();
      return true;
    case Qt::Key_Escape:
      if (HasUnsavedWork())
        close();
      else
        EndProgram();
      return true;
    default:
      return false;
  }
}

// The event may come from any control of the window, so the pointer is taken from its global
// position and mapped to the central widget, whose coordinates the sheet's geometry uses. Only the
// sign of the vertical delta counts: 120 and 15 each cause one step up, and a purely sideways
// turn, with delta 0, causes none.
void TFormMain::FormMouseWheel(QWheelEvent* event) {
  const QPoint at =
      centralWidget()->mapFrom(this, mapFromGlobal(event->globalPosition().toPoint()));
  const QRect sheet = MusicNotes->geometry();
  const bool inside = at.x() > sheet.left() && at.x() < sheet.right() && at.y() > sheet.top() &&
                      at.y() < sheet.bottom();
  const int delta = event->angleDelta().y();
  // The start and end of a touchpad gesture move nothing.
  const bool gestureEdge = event->phase() == Qt::ScrollBegin || event->phase() == Qt::ScrollEnd;
  if (inside && delta != 0 && !gestureEdge) MusicNotes->ScrollUpDown(delta > 0);
  event->accept();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MusicNotes && event->type() == QEvent::Resize) {
    MemoTxt->setGeometry(MusicNotes->rect());
    // Not consumed, so the sheet still handles its own resize.
    return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  // Dialogs, menus and other top-level windows report a different window() and keep their own keys
  // and wheel; objects that are no widgets pass through as well.
  if (!widget || widget->window() != this) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // True stops the event here, so a key taken by the window, such as F9, does not reach the
    // focused control. Other keys go on to it.
    return FormKeyDown(key->key());
  }
  if (event->type() == QEvent::Wheel) {
    // Every wheel turn over the window is ours: only the sheet scrolls, by whole lines.
    FormMouseWheel(static_cast<QWheelEvent*>(event));
    // Consumed even when nothing scrolled, so a wheel turn over the synth list or a track bar does
    // not change its value.
    return true;
  }
  return false;
}

void TFormMain::AssignInstruments(const QList<instruments::TTrackInstrument>& Records) {
  if (!MidiPlayer) return;
  for (const instruments::TTrackInstrument& r : Records) {
    // Instruments are passed on one higher, as a byte: 0 becomes 1 and 254 becomes 255. A value of
    // 255 would become 256 and wrap to 0, hence the upper limit.
    if (!r.Changed || r.Instrument < 0 || r.Instrument > 254) continue;
    player::TInstrument instrument;
    instrument.Patch = static_cast<uint8_t>(r.Instrument + 1);
    MidiPlayer->AssignInstrument(r.Channel, instrument);
  }
}

void TFormMain::AllowIntermediateChange(bool Allow) {
  // The player's switch has the opposite sense: allowing the file's program changes means not
  // inhibiting them.
  if (MidiPlayer) MidiPlayer->SetInhibitProgChange(!Allow);
}

void TFormMain::menuExitClick() {
  close();
}

void TFormMain::EndSignalled() {
  close();
  // The result of close() cannot tell whether the user agreed, because closeEvent ignores the
  // event in every case. ending_ can: EndProgram sets it during the close() call when the way out
  // is taken.
  if (!ending_) score_handoff::LeaveKeptOpenFile(score_handoff::HandOffFolder(sTempDir));
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // Qt must not close the window itself; when the questions are passed, EndProgram ends the
  // process instead. The song text is asked about first, then the song, and a refusal at either
  // point leaves the window open. A close that arrives once the end has begun does nothing.
  event->ignore();
  if (ending_) return;
  if (!MayLeaveText()) return;
  MenuCloseFileClick();
  if (ScoreMidiFile) return;  // the close command was refused (lyric editing goes on)
  EndProgram();
}

void TFormMain::EndProgram() {
  if (ending_) return;
  // Set before the clean-up, so a close or Esc arriving meanwhile cannot start it a second time.
  ending_ = true;
  // The history belongs to this run alone: the next start begins its own.
  FormDestroy();
  EndThisProgram(this);
}

// The timers stop first, so that neither starts work on what is freed below. Without a song path
// there is no history to delete; with one, the snapshots from 0 up go, in both extensions. The
// player is freed before the playback file, the same order in which the members would be
// destroyed.
void TFormMain::FormDestroy() {
  TimerStart->stop();
  TimerProg->SetEnabled(false);
  if (!sLastMidiPath.isEmpty()) DeleteUndoSnapshots(sTempDir, SongNameOf(sLastMidiPath));
  MidiPlayer.reset();
  MidiFile2.reset();
}

void TFormMain::Trace(const QString& text) const {
  // The variable only has to exist; its value is not read. The text goes through "%s", so a
  // percent sign in a path is printed as it stands and not taken for a format.
  if (qEnvironmentVariableIsSet("ZT_TRACE_WINDOWS")) qInfo("%s", qPrintable(text));
}

}  // namespace clefwarden
