// Lyric editing from the main window: the lyric dialogs, entering and leaving lyric editing on
// a track, removing lyrics, and what the sheet asks of the window while lyrics are edited.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "viewer/layout/SheetQuestion.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/sheetview/LyricEditing.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/window/LyricForms.h"
#include "viewer/window/MenuRules.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

namespace {

// Builds the lyric menus and carries a lyric edit from choosing a track to leaving it again.
// SetupLyrics makes the menus and connects the handlers, FillLyricTrackItems adds one entry per
// track of the song, and both a track entry and the general edit command end in
// StartLyricsEditing. From there the sheet's lyric editor does the work and calls back through the
// host object, which forwards to the window's flags and dialogs. AddProgress and RemoveLyr tell
// which kind of edit is running, so they must be set before editing starts; leaving with success
// clears them.
const QString kNoMidiFile = QStringLiteral("No MIDI file opened.");
const QString kNoLyricTracks = QStringLiteral("No tracks with lyrics.");

// What the sheet asks of the window while lyrics are edited.
class TMainLyricHost : public TLyricEditHost {
 public:
  explicit TMainLyricHost(TFormMain& form) : form_(form) {}
  bool AddingWords() const override { return form_.AddProgress; }
  bool RemovingLyrics() const override { return form_.RemoveLyr; }
  // This and AutoPlayFlag hand out references, so what the sheet assigns lands directly in the
  // window's own flag, the same one that leaving the editing resets.
  bool& JumpFlag() override { return form_.Jump; }
  bool& AutoPlayFlag() override { return form_.AutoPlay; }
  void ClickPlay() override { form_.BtnPlay->Click(); }
  void ExitLyricsEditing() override { form_.MenuExitLyricsEditingClick(); }
  void ReloadMidi(bool saved) override { form_.ReloadMidi(saved); }
  // value(0) yields an empty string when no words are left, so the caller needs WordsEmpty to tell
  // an empty list from an empty word.
  QString FirstWord() const override { return form_.AddToMDialog()->Words().value(0); }
  bool WordsEmpty() const override { return form_.AddToMDialog()->Words().isEmpty(); }
  // Takes the list out of the dialog, shortens it and puts it back: "la", "le", "lu" becomes "le",
  // "lu". An empty list is stored back unchanged.
  void DropFirstWord() override {
    QStringList words = form_.AddToMDialog()->Words();
    if (!words.isEmpty()) words.removeFirst();
    form_.AddToMDialog()->SetWords(words);
  }
  void LocatePositionBar(int tick) override { form_.LocatePositionBar(tick); }
  void ShowWarning(const QString& text, const QString& reason) override {
    ShowSheetMessage(&form_, QMessageBox::Warning, text, reason);
  }
  bool AskYesNo(const QString& text) override { return AskSheetQuestion(text); }

 private:
  TFormMain& form_;
};

// Follows the Enter key for the whole program (auto-repeat does not count as a new press), and
// turns a click into the text editor into its click command. A release can go to a window of
// another program (a dialog closed at the press hands the focus on only afterwards), so the key
// counts as up again once any of our windows loses the focus.
class TLyricKeys : public QObject {
 public:
  // The filter is a child of the form, and down_ refers to the form's own enterDown_, so what it
  // sees here is what BtnRemoveClick tests.
  TLyricKeys(TFormMain& form, bool& enterDown) : QObject(&form), form_(form), down_(enterDown) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Both the main Return key and the keypad Enter count. Other keys and auto-repeat events
      // leave the flag as it was, so holding Enter down keeps it true until the real release.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat())
        down_ = type == QEvent::KeyPress;
    } else if (type == QEvent::WindowDeactivate || type == QEvent::ApplicationDeactivate) {
      down_ = false;
    } else if (type == QEvent::MouseButtonPress && watched == form_.MemoTxt->viewport()) {
      form_.MemoTxtClick();
    }
    // Returning false lets each event travel on to its receiver; the filter watches the whole
    // program and must not swallow keys or clicks.
    return false;
  }

 private:
  TFormMain& form_;
  bool& down_;
};

}  // namespace

void TFormMain::SetupLyrics() {
  lyricHost_ = std::make_shared<TMainLyricHost>(*this);
  // The editor is given a plain pointer while lyricHost_ holds the object, so lyricHost_ has to
  // stay set for as long as the editor may call its host.
  MusicNotes->LyricEditing().SetHost(lyricHost_.get());
  auto* keys = new TLyricKeys(*this, enterDown_);
  qApp->installEventFilter(keys);

  auto add = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  MenuEditTrLyrics = MenuEdit->addMenu(QStringLiteral("Edit track lyrics"));
  MenuEditTrLyrics->setObjectName(QStringLiteral("MenuEditTrLyrics"));
  // This item and the separator after it must remain the first two entries: RemoveLyricTrackItems
  // deletes from index 2 on.
  MenuEditTrWithLyrics =
      add(MenuEditTrLyrics, "MenuEditTrWithLyrics", QStringLiteral("Edit tracks with lyrics"),
          &TFormMain::MenuEditTrWithLyricsClick);
  MenuEditTrLyrics->addSeparator();
  MenuExitLyricsEditing =
      add(MenuEdit, "MenuExitLyricsEditing", QStringLiteral("Exit lyrics editing"),
          &TFormMain::MenuExitLyricsEditingClick);
  MenuExitLyricsEditing->setEnabled(false);
  MenuEditTrLyrics->setEnabled(false);

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  // The popup has no separator, so its fixed part is this one item at index 0. ShowSong also
  // reaches it by that index to show or hide it.
  PopupEditTrWithLyrics =
      add(PopupMenu, "PopupEditTrWithLyrics", QStringLiteral("Edit tracks with lyrics"),
          &TFormMain::MenuEditTrWithLyricsClick);
  // It is the sheet's own menu: a right click on the sheet opens it under the pointer.
  TSheetImage* sheet = MusicNotes->SheetImage();
  // With this policy Qt emits a signal in place of opening a menu. The signal's point is relative
  // to the sheet, hence the mapping to screen coordinates before the popup opens.
  sheet->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(sheet, &QWidget::customContextMenuRequested, this,
          [this, sheet](QPoint at) { PopupMenu->popup(sheet->mapToGlobal(at)); });

  MenuLyrics = menuBar()->addMenu(QStringLiteral("Lyrics"));
  MenuLyrics->setObjectName(QStringLiteral("MenuLyrics"));
  MenuOpenTxt =
      add(MenuLyrics, "MenuOpenTxt", QStringLiteral("Open text file"), &TFormMain::BtnOpenTxtClick);
  MenuCloseTxt = add(MenuLyrics, "MenuCloseTxt", QStringLiteral("Close text file"),
                     &TFormMain::BtnCloseTxtClick);
  MenuLyrics->addSeparator();
  struct TTextItem {
    const char* name;
    const char* caption;
    void (*operation)(QPlainTextEdit&);
  };
  static const TTextItem items[] = {
      {"MenuUndoTxt", "Undo text", [](QPlainTextEdit& e) { e.undo(); }},
      {"MenuCutTxt", "Cut text", [](QPlainTextEdit& e) { e.cut(); }},
      {"MenuCopyTxt", "Copy text", [](QPlainTextEdit& e) { e.copy(); }},
      {"MenuPasteTxt", "Paste text", [](QPlainTextEdit& e) { e.paste(); }},
      {"MenuSelectAllTxt", "Select all text", [](QPlainTextEdit& e) { e.selectAll(); }},
      {"MenuDelSelTxt", "Delete selected text",
       [](QPlainTextEdit& e) { e.textCursor().removeSelectedText(); }},
  };
  for (const TTextItem& item : items) {
    QAction* action = MenuLyrics->addAction(QLatin1String(item.caption));
    action->setObjectName(QLatin1String(item.name));
    // The editor is brought into view even when AddProgress is set, but the text is then left
    // alone. Otherwise it gets the focus first and the operation acts on its current selection.
    connect(action, &QAction::triggered, this, [this, operation = item.operation] {
      MemoTxt->show();
      if (AddProgress) return;
      MemoTxt->setFocus();
      operation(*MemoTxt);
    });
    TextEditItems << action;
  }
  EnableTextItems(false);

  connect(BtnOpenTxt, &QPushButton::clicked, this, &TFormMain::BtnOpenTxtClick);
  connect(BtnSaveTxt, &QPushButton::clicked, this, &TFormMain::BtnSaveTxtClick);
  connect(BtnCloseTxt, &QPushButton::clicked, this, &TFormMain::BtnCloseTxtClick);
  connect(BtnAddToM, &QPushButton::clicked, this, &TFormMain::BtnAddToMClick);
  connect(BtnRemove, &QPushButton::clicked, this, &TFormMain::BtnRemoveClick);
}

// A dialog already in FormAddLyrics is preferred; failing that, one is created on first use, kept
// in ownAddLyrics_ and owned by the window. The main window is set on each call, so either dialog
// points back to this form.
TFormAddLyrics* TFormMain::AddLyricsDialog() {
  TFormAddLyrics* dialog = FormAddLyrics;
  if (!dialog) {
    if (!ownAddLyrics_) ownAddLyrics_ = new TFormAddLyrics(this);
    dialog = ownAddLyrics_;
  }
  dialog->SetMainWindow(this);
  return dialog;
}

TFormAddToM* TFormMain::AddToMDialog() {
  TFormAddToM* dialog = FormAddToM;
  if (!dialog) {
    if (!ownAddToM_) ownAddToM_ = new TFormAddToM(this);
    dialog = ownAddToM_;
  }
  dialog->SetMainWindow(this);
  return dialog;
}

void TFormMain::LocatePositionBar(int tick) {
  MusicNotes->LocatePositionBarForEditing(tick);
}

void TFormMain::RemoveLyricTrackItems() {
  if (!MenuEditTrLyrics) return;
  // Everything after the first item (and its separator) is the file's.
  const QList<QAction*> editItems = MenuEditTrLyrics->actions();
  // actions() returned a copy of the list, so deleting an action, which also takes it out of the
  // menu, does not shift the indexes. With three tracks the menu holds five actions and those at
  // 2, 3 and 4 go.
  for (qsizetype i = 2; i < editItems.size(); ++i) delete editItems[i];
  const QList<QAction*> popupItems = PopupMenu->actions();
  for (qsizetype i = 1; i < popupItems.size(); ++i) delete popupItems[i];
  PopupMenu->setDefaultAction(nullptr);
}

// Rebuilds the track entries of both menus and finds LyricsTrackNr on the way. The old entries are
// removed first, so a repeated call does not double them.
void TFormMain::FillLyricTrackItems() {
  if (!MenuEditTrLyrics || !ScoreMidiFile) return;
  RemoveLyricTrackItems();

  // One group per menu: a group is exclusive by default, so a tick in one menu clears the other
  // tracks there without touching the second menu.
  auto* editGroup = new QActionGroup(MenuEditTrLyrics);
  auto* popupGroup = new QActionGroup(PopupMenu);
  LyricsTrackNr = -1;
  const std::vector<TMidiTrack>& tracks = ScoreMidiFile->Tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    const QString caption = TrackCaption(int(i), tracks[i]);
    for (QMenu* menu : {MenuEditTrLyrics, PopupMenu}) {
      QAction* item = menu->addAction(caption);
      item->setObjectName(QStringLiteral("Track%1").arg(i));
      item->setCheckable(true);
      // The track index travels with the item; OnEditTrackClick reads it back to know which track
      // to edit.
      item->setData(int(i));
      (menu == PopupMenu ? popupGroup : editGroup)->addAction(item);
      connect(item, &QAction::triggered, this, [this, item] { OnEditTrackClick(item); });
    }
    const auto& lyrics = tracks[i].Lyrics();
    // A later track overwrites an earlier one: with lyrics in tracks 1 and 3 the result is 3.
    // Without lyrics anywhere it stays -1, which the other methods test for.
    if (lyrics && !lyrics->empty()) LyricsTrackNr = int(i);
  }
  if (PopupMenu->actions().size() > 1) PopupMenu->setDefaultAction(PopupMenu->actions().value(1));
  MenuEditTrLyrics->setEnabled(true);
  MenuExitLyricsEditing->setEnabled(false);
  // Without a lyric track the first items are hidden.
  MenuEditTrWithLyrics->setVisible(LyricsTrackNr != -1);
  PopupEditTrWithLyrics->setVisible(LyricsTrackNr != -1);
}

void TFormMain::OnEditTrackClick(QAction* item) {
  item->setChecked(true);
  StartLyricsEditing(item->data().toInt());
}

void TFormMain::StartLyricsEditing(int trackNo) {
  if (!ScoreMidiFile) return;
  // When words are being added or lyrics removed, this general prompt is left out; BtnRemoveClick,
  // for one, has just shown its own.
  if (!AddProgress && !RemoveLyr)
    ui::Dialogs().ShowMessage(
        QStringLiteral("Click the note position, where you want to edit the song lyrics."));
  MemoTxt->hide();
  // The sheet shows the edited track alone until editing ends: the menus that choose the shown
  // tracks are closed meanwhile.
  const QList<QAction*> shown = TrackItems(menuSelectViewedTrack, 4);
  for (qsizetype i = 0; i < shown.size(); ++i) shown.at(i)->setChecked(i == trackNo);
  MenuHideMeasuresWithoutLyrics->setEnabled(true);
  MenuExitLyricsEditing->setEnabled(true);
  SetLyricsEditingMenus(true);
  bIsLyricsEditing = true;
  TSheetLyricEditor& editing = MusicNotes->LyricEditing();
  // The editor gets its dialog before the edit mode is switched on, so it has one from the first
  // click on a note.
  editing.SetDialog(AddLyricsDialog());
  editing.SetLyricsEditMode(true, trackNo);
}

// Without a song all three menus are closed whatever the argument. With one, they open when
// editing ends, but the view of tracks with lyrics also needs LyricsTrackNr to be other than -1.
void TFormMain::SetLyricsEditingMenus(bool editing) {
  const bool file = ScoreMidiFile != nullptr;
  MenuEditTrLyrics->setEnabled(file && !editing);
  menuSelectViewedTrack->menuAction()->setEnabled(file && !editing);
  MenuViewTrWithLyrics->setEnabled(file && !editing && LyricsTrackNr != -1);
}

void TFormMain::MenuEditTrWithLyricsClick() {
  MemoTxt->hide();
  if (!ScoreMidiFile) {
    ShowSheetMessage(this, QMessageBox::Warning, kNoMidiFile);
    return;
  }
  if (LyricsTrackNr == -1) {
    ShowSheetMessage(this, QMessageBox::Information, kNoLyricTracks);
    return;
  }
  StartLyricsEditing(LyricsTrackNr);
}

// The window is switched out of editing before the sheet is asked to leave, and switched back if
// the sheet refuses. Callers such as StepHistory therefore read bIsLyricsEditing afterwards to
// learn whether leaving worked. On refusal the flags and the remaining words are kept as well,
// since the clean-up below is not reached.
void TFormMain::MenuExitLyricsEditingClick() {
  SetLyricsEditingMenus(false);
  MenuExitLyricsEditing->setEnabled(false);
  bIsLyricsEditing = false;
  if (!MusicNotes->LyricEditing().SetLyricsEditMode(false, -1)) {
    // The edits could not be written: editing goes on, so that nothing is lost.
    SetLyricsEditingMenus(true);
    MenuExitLyricsEditing->setEnabled(true);
    bIsLyricsEditing = true;
    return;
  }
  StopPlayer();
  AddProgress = false;
  Jump = false;
  RemoveLyr = false;
  if (ScoreMidiFile && LyricsTrackNr == -1) {
    for (QAction* item : MenuEditTrLyrics->actions())
      if (item->isCheckable()) item->setChecked(false);
    // The edited track stays in view, laid out as a sheet outside editing.
    ResetTrackView();
    RebuildSheet();
  } else if (ScoreMidiFile) {
    // The tracks with lyrics are the ones in view again, whatever the view was before.
    SetLyricsTrackOnly(false);
    MenuLyricsTrackOnlyClick();
  }
  AddToMDialog()->ClearWords();
}

void TFormMain::BtnRemoveClick() {
  // An Enter press that is still held, such as one that has just closed a dialog, must not also
  // set off this button.
  if (enterDown_ || !ScoreMidiFile) return;
  StopPlayer();
  MemoTxt->hide();
  if (LyricsTrackNr == -1) {
    ShowSheetMessage(this, QMessageBox::Information, kNoLyricTracks);
  } else {
    // Set before editing starts, because StartLyricsEditing looks at it to skip its prompt and the
    // sheet reads it through RemovingLyrics. It stays set until editing is left or the song is
    // reloaded.
    RemoveLyr = true;
    ui::Dialogs().ShowMessage(
        QStringLiteral("Click the lyrics position, where you want to begin delete the lyrics."));
    MenuEditTrWithLyricsClick();
  }
  LocatePositionBar(0);
}

}  // namespace clefwarden
