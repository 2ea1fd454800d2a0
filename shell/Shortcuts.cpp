// Keyboard shortcuts of the main window and the help document.
//
// Key events go to the focused child, so one application event filter sees every key of the
// main window first and keeps track of the keys held down. X11 sends auto-repeat as release and
// press pairs: a repeated press still runs the key-down steps, a repeated release ends nothing.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <set>

#include "common/SystemRoutines.h"
#include "platform/core/Desktop.h"
#include "platform/core/Processes.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "ui/Application.h"
#include "ui/DialogService.h"
#include "ui/ScaledLayout.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

namespace {

constexpr int kEnter = 13, kShift = 16, kCtrl = 17, kPause = 19, kEscape = 27, kInsert = 45;
constexpr int kLeft = 37, kRight = 39;
constexpr int kF1 = 112, kF9 = 120, kF10 = 121, kF11 = 122, kMediaPlayPause = 179;

// The virtual-key code of a Qt key; 0 for a key no shortcut uses.
int VirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnter;
    case Qt::Key_Shift:
      return kShift;
    case Qt::Key_Control:
      return kCtrl;
    case Qt::Key_Pause:
      return kPause;
    case Qt::Key_Escape:
      return kEscape;
    case Qt::Key_Insert:
      return kInsert;
    case Qt::Key_Left:
      return kLeft;
    case Qt::Key_Right:
      return kRight;
    case Qt::Key_F1:
      return kF1;
    case Qt::Key_F9:
      return kF9;
    case Qt::Key_F10:
      return kF10;
    case Qt::Key_F11:
      return kF11;
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
      return kMediaPlayPause;
    default:
      return 0;
  }
}

// A control where the user types, text or a number: it takes Return and Escape for itself.
bool TakesTyping(QWidget* receiver) {
  if (auto* edit = qobject_cast<QLineEdit*>(receiver)) return !edit->isReadOnly();
  if (auto* edit = qobject_cast<QTextEdit*>(receiver)) return !edit->isReadOnly();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(receiver)) return !edit->isReadOnly();
  if (auto* box = qobject_cast<QComboBox*>(receiver)) return box->isEditable();
  if (auto* box = qobject_cast<QAbstractSpinBox*>(receiver)) return !box->isReadOnly();
  return false;
}

// An open list: a combo box's list, a menu. Inside the scaled view it is a window of its own
// that the application does not count as its active popup, and the key may go past it to the
// control that opened it.
QWidget* OpenList() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowType() == Qt::Popup && w->isVisible()) return w;
  return nullptr;
}

// Closes an open list as its own Escape would; false when none is open.
bool CloseOpenList() {
  QWidget* list = OpenList();
  if (!list) return false;
  if (auto* box = qobject_cast<QComboBox*>(list->parentWidget()))
    box->hidePopup();
  else
    list->close();
  return true;
}

// Escape belongs to a box where the user types or to an open list or dialog.
bool EscapeBelongsToControl(QWidget* receiver) {
  if (OpenList() || QApplication::activeModalWidget()) return true;
  return TakesTyping(receiver);
}

class TKeyFilter : public QObject {
 public:
  explicit TKeyFilter(TFormMain* form) : QObject(form), form_(form) {}

  bool IsDown(int key) const { return held_.count(key) > 0; }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    // Any event on the GUI thread may follow a change of the channel or a volume.
    form_->SyncLiveInput();
    if (e->type() == QEvent::WindowDeactivate && obj == form_) {
      ReleaseHeldKeys();
      return false;
    }
    const bool override = e->type() == QEvent::ShortcutOverride;
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && !override) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // The scaled layout's view hands every key on to the control in focus inside it; the
    // filter sees the key there (or at the window, when no control takes it).
    if (form_->ScaledView && (w == form_->ScaledView || w == form_->ScaledView->viewport()))
      return false;
    const bool ours = w->window() == form_ || w->window() == form_->ScaledLayout1;
    if (override) {
      // Before a key press, the focus is asked whether it wants the key. An open list takes
      // it there and may close at once (Return chooses the item): the press then lands on
      // the window, but it was the list's.
      if (!ours) takenKey_ = k->key();
      return false;
    }
    const ui::KeySight sight = ui::SeeKeyEvent(e);
    const bool taken = e->type() == QEvent::KeyPress && takenKey_ == k->key();
    if (e->type() == QEvent::KeyPress) takenKey_ = 0;
    if (!ours) {
      // A key held down here and let go over an open list or another window: its hold ends
      // all the same, so no mode it set stays on.
      const int key = VirtualKey(k->key());
      if (e->type() == QEvent::KeyRelease && !k->isAutoRepeat() && key && held_.erase(key))
        ui::Guard([&] { form_->FormKeyUp(key); });
      return false;
    }
    if (Propagating(k, w, sight)) return false;
    const Seen seen = last_;
    const int key = VirtualKey(k->key());
    if (e->type() == QEvent::KeyPress) {
      // An Escape meant for an open list that went past it closes the list, and only that.
      if (key == kEscape && CloseOpenList()) return true;
      // A key that a list, a dialog or a box where the user types takes is no shortcut (a
      // lyric-timing run takes its keys wherever the focus is).
      const bool belongs = taken || (key == kEscape && EscapeBelongsToControl(w)) ||
                           (key == kEnter && TakesTyping(w));
      if (belongs && !form_->AddProgress) return false;
      if (key) held_.insert(key);
      if (key == kEscape && EscapeBelongsToControl(w)) return false;
      ui::Guard([&] { form_->FormKeyDown(key); });
    } else if (!k->isAutoRepeat()) {
      held_.erase(key);
      if (key) ui::Guard([&] { form_->FormKeyUp(key); });
    }
    // A dialog or the loading box that the key opened ran an event loop of its own, which
    // saw other keys (the release of this one, typically). The same event now goes on to the
    // parents of its receiver, where it must be known again.
    last_ = seen;
    return false;
  }

 private:
  // A key event that no child takes travels on to other receivers; the filter sees it at each.
  // The application object tells where it was seen before; without it, an event handed up
  // from a receiver to its parent is the same one.
  bool Propagating(const QKeyEvent* k, QWidget* w, ui::KeySight sight) {
    if (sight != ui::KeySight::Untracked) {
      last_ = {k, k->type(), k->key(), k->timestamp(), w};
      return sight == ui::KeySight::Again;
    }
    const bool same = k == last_.event && k->type() == last_.type && k->key() == last_.key &&
                      k->timestamp() == last_.timestamp && last_.receiver && last_.receiver != w &&
                      HoldsObject(w, last_.receiver);
    last_ = {k, k->type(), k->key(), k->timestamp(), w};
    return same;
  }
  // The scaled content is a window of its own, so isAncestorOf stops at it; the object tree
  // does not.
  static bool HoldsObject(const QObject* holder, const QObject* inner) {
    for (const QObject* p = inner->parent(); p; p = p->parent())
      if (p == holder) return true;
    return false;
  }
  void ReleaseHeldKeys() {
    const std::set<int> keys = held_;
    held_.clear();
    for (int key : keys) ui::Guard([&] { form_->FormKeyUp(key); });
  }

  struct Seen {
    const QKeyEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 timestamp = 0;
    QPointer<QWidget> receiver;
  };
  TFormMain* form_;
  std::set<int> held_;
  Seen last_;
  int takenKey_ = 0;  // the Qt key whose press a list or a dialog has taken
};

// A shortcut acts only when a click on its button would: the button is enabled (with every
// container around it) and its containers are shown. A button that no page places yet is hidden
// on its own and still answers its key.
bool WouldAct(const ui::TSpeedButton* button) {
  if (!button || !button->isEnabled()) return false;
  const QWidget* parent = button->parentWidget();
  return !parent || parent == button->window() || parent->isVisibleTo(button->window());
}

void Fire(ui::TSpeedButton* button) {
  if (WouldAct(button)) ui::Fire(button->OnClick, button);
}

}  // namespace

bool TFormMain::KeyIsDown(int key) const {
  const auto* filter = static_cast<const TKeyFilter*>(KeyFilter);
  return filter && filter->IsDown(key);
}

void TFormMain::FormKeyDown(int key) {
  const auto down = [&](int k) { return k == key || KeyIsDown(k); };
  const auto showPlaying = [this] {
    SpBtnPlay->SetIsPressed(true);
    SpBtnPause->SetIsPressed(false);
    SpBtnStop->SetIsPressed(false);
    ShowTransportLeds(true, false, false);
  };
  // Play may refuse (a recording file open in the player): the look follows what it did.
  const auto firePlay = [&] {
    Fire(SpBtnPlay);
    if (IsPlaying()) showPlaying();
  };
  const auto pauseRule = [&] {
    if (!WouldAct(SpBtnPause)) return;
    if (Recording) {
      showPlaying();
      ui::Dialogs().ShowMessage(QStringLiteral("Recording in progress"));
      return;
    }
    Fire(SpBtnPause);
    SpBtnPlay->SetIsPressed(false);
    SpBtnPause->SetIsPressed(true);
    SpBtnStop->SetIsPressed(false);
    ShowTransportLeds(false, true, false);
  };

  if (down(kEnter) && PanelLyrics && PanelLyrics->isHidden()) firePlay();
  if (AddProgress) {
    showPlaying();
    SpBtnRec->SetIsPressed(false);
    SwitchRecLedOff();
    if ((key == kCtrl || key == kEnter) && Mata) {
      AddLyricTiming();
      Mata = false;
    }
  } else {
    if (key == kF9) Fire(SpBtnSaveProj);
    if (key == kF10) Fire(SpBtnUndo);
    if (key == kF11) Fire(SpBtnRedo);
    if (down(kPause) && SpBtnPlay->IsPressed()) pauseRule();
    if (key == kMediaPlayPause) {
      if (SpBtnStop->IsPressed() || SpBtnPause->IsPressed())
        firePlay();
      else if (SpBtnPlay->IsPressed())
        pauseRule();
    }
    if (key == kCtrl) {
      DoPosChange = true;
      CopyBox = true;
    }
    if (key == kInsert) PasteBox = true;
    if (key == kCtrl || key == kInsert) ShowBoxModes();
    if (key == kF1) Fire(SpBtnHelp);
  }
  if (key == kEscape) {
    // Silence at once. A song with unsaved changes, or a recording under way, then closes as
    // the Close button closes it: the recording is finished and the question to save comes
    // first. Anything else ends here, without the shut-down passes.
    if (const auto out = MidiOut())
      for (int ch = 1; ch <= 16; ++ch) out->SwitchAllNotesOff(static_cast<TMIDIChannel>(ch));
    if (!ReadyClose) {
      SettleProjChangeForClose();
      if (ProjChange || RecordingSetUp()) {
        ShutDownApp();
        return;
      }
    }
    sCloseApp = kScoreProgramName;
    KillProcessByExeName(sCloseApp);
    if (platform::PendingTerminations() > 0) hide();
    EndThisProgram(this);
  }
}

void TFormMain::FormKeyUp(int key) {
  if (key == kCtrl) {
    Mata = true;
    CopyBox = false;
    DoPosChange = false;
  }
  if (key == kEnter) Mata = true;
  if (key == kInsert) PasteBox = false;
  if (key == kCtrl || key == kInsert) ShowBoxModes();
  if (key == kShift) DoPosChange = false;
}

void TFormMain::TrackBarASyncKeyDown(QObject*, int) {
  // The held arrows decide, not the key of the event: both may step in one event.
  if (KeyIsDown(kRight)) TrackBarASync->SetValue(TrackBarASync->Value() + 1000);
  if (KeyIsDown(kLeft)) TrackBarASync->SetValue(TrackBarASync->Value() - 1000);
}

QString TFormMain::HelpFilePath() const {
  return QDir(QDir(sAppDir).filePath(QStringLiteral("data")))
      .filePath(QStringLiteral("ZentrilloQuickStart.pdf"));
}

void TFormMain::SpBtnHelpClick(QObject*) {
  OpenHelpFile(HelpFilePath());
}

void TFormMain::OpenHelpFile(const QString& path) {
  // One message whether the guide is missing or the desktop has no viewer for it.
  const auto notShown = [path] {
    ui::Dialogs().ShowMessage(QStringLiteral("The help file %1 could not be opened. Please make "
                                             "sure it is there and that a PDF viewer is "
                                             "installed to read it.")
                                  .arg(QDir::toNativeSeparators(path)));
  };
  if (!QFileInfo::exists(path)) {
    notShown();
    return;
  }
  platform::OpenDocumentWatched(path, notShown);
}

void keyboard::InstallKeyFilter(TFormMain& form) {
  if (form.KeyFilter) return;
  form.KeyFilter = new TKeyFilter(&form);
  qApp->installEventFilter(form.KeyFilter);
}
