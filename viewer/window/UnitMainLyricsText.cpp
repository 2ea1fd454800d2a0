// The song text in the editor over the sheet: opening, saving and closing text files, and the
// command that makes the text into syllables and starts adding them to a track.
#include <QAbstractButton>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "platform/core/TextFile.h"
#include "ui/DialogService.h"
#include "viewer/window/LyricForms.h"
#include "viewer/window/LyricsText.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

namespace {

// Keeps one plain-text song in the MemoTxt editor and carries it between disk, the editor and the
// dialog that adds its syllables to a track. Opening or closing over unsaved text asks first; a
// Yes sets WillLoadText or WillCloseText and starts the save, and SaveLyricsText does that pending
// step once the write has succeeded. The document's modified flag tells the callers whether a save
// worked. sTxtFileName can be empty, a path or the marker kUntitled, so it is compared with
// kUntitled before it is used as a path.
const QString kUntitled = QStringLiteral("Untitled song text");
const QString kPlaceholder = QStringLiteral("Text editor");

enum class TAnswer { Yes, No, Cancel };

// A Yes/No/Cancel question; closing it any other way is Cancel.
TAnswer AskYesNoCancel(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Message"), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
  // button() returns null for a button missing from the flags above, so a name set here needs its
  // flag there.
  box.button(QMessageBox::Yes)->setObjectName(QStringLiteral("Yes"));
  box.button(QMessageBox::No)->setObjectName(QStringLiteral("No"));
  box.button(QMessageBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
  box.setEscapeButton(QMessageBox::Cancel);
  const int answer = ui::Dialogs().ExecModal(box, text);
  if (answer == QMessageBox::Yes) return TAnswer::Yes;
  if (answer == QMessageBox::No) return TAnswer::No;
  return TAnswer::Cancel;
}

void Warn(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Message"), text, QMessageBox::Ok, owner);
  ui::Dialogs().ExecModal(box, text);
}

// The name with the extension ".txt" in place of any other.
QString TextFileName(const QString& name) {
  const QFileInfo info(name);
  const QString suffix = info.suffix();
  // The suffix and its dot are cut from the whole path, so the folder stays. "song.doc" has 8
  // characters and a suffix of 3, so left(4) gives "song" and the result is "song.txt"; "a.tar.gz"
  // becomes "a.tar.txt".
  const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
  return stem + QStringLiteral(".txt");
}

QStringList EditorLines(const QPlainTextEdit& editor) {
  const QString text = editor.toPlainText();
  // Splitting an empty string would give a list of one empty line. Returning an empty list instead
  // lets the callers use isEmpty() to mean that there is no text.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

}  // namespace

void TFormMain::EnableTextItems(bool enabled) {
  if (MenuCloseTxt) MenuCloseTxt->setEnabled(enabled);
  for (QAction* item : TextEditItems) item->setEnabled(enabled);
}

void TFormMain::EmptyTextEditor() {
  MemoTxt->clear();
  EnableTextItems(false);
  sTxtFileName.clear();
  MemoTxt->setPlainText(kPlaceholder);
  // The placeholder must not count as unsaved work, so the flag is cleared after the text is set.
  MemoTxt->document()->setModified(false);
  if (ScoreMidiFile) MemoTxt->hide();
}

void TFormMain::LoadTextFile(const QString& FileName) {
  QStringList lines;
  // The lines are read into a local list, so a failed read returns before this method touches the
  // editor, the name or the menu items.
  if (!platform::LoadLines(FileName, lines)) {
    Warn(this, QStringLiteral("Text file not exists."));
    return;
  }
  MemoTxt->setPlainText(lines.join(QLatin1Char('\n')));
  EnableTextItems(true);
  // FileName may be a reference to sNewTxtName, as in the calls in this file. The name must be
  // copied before the next line clears it, or an empty name would be stored.
  sTxtFileName = FileName;
  sNewTxtName.clear();
  MemoTxt->document()->setModified(false);
}

void TFormMain::MemoTxtClick() {
  // The whole text is compared, so a placeholder with other lines added to it is kept.
  if (EditorLines(*MemoTxt) != QStringList{kPlaceholder}) return;
  MemoTxt->clear();
  MemoTxt->document()->setModified(false);
}

void TFormMain::BtnOpenTxtClick() {
  if (AddProgress) return;
  if (!MemoTxt->isVisible()) {
    MemoTxt->show();
    // A hidden text of two or more lines is just brought back by this click; the next click, with
    // the editor visible, goes on to the file dialog.
    if (EditorLines(*MemoTxt).size() >= 2) return;
  }
  sOldTxtName = sTxtFileName.isEmpty() ? kUntitled : sTxtFileName;
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Open text file");
  spec.filter = QStringLiteral("Text file (*.txt)");
  if (!sLastTextPath.isEmpty()) {
    spec.folder = QFileInfo(sLastTextPath).absolutePath();
    spec.fileName = QFileInfo(sLastTextPath).fileName();
  }
  const QString chosen = ui::Dialogs().OpenFile(spec);
  if (chosen.isEmpty()) return;
  // The file tested is the file loaded.
  const QString name = TextFileName(chosen);
  if (!QFileInfo::exists(name)) {
    Warn(this, QStringLiteral("Text file not exists."));
  } else {
    // BtnAddToMClick leaves the editor read-only, so opening a file makes it editable again.
    MemoTxt->setReadOnly(false);
    sNewTxtName = name;
    const bool unsaved = MemoTxt->document()->isModified() && !EditorLines(*MemoTxt).isEmpty();
    const TAnswer answer =
        unsaved ? AskYesNoCancel(this, SaveTextQuestion(sOldTxtName)) : TAnswer::No;
    if (answer == TAnswer::Cancel) {
      sOldTxtName.clear();
      sNewTxtName.clear();
    } else if (answer == TAnswer::Yes) {
      // The flag goes up before the save because SaveLyricsText loads sNewTxtName within the same
      // call.
      WillLoadText = true;
      sTxtFileName = sOldTxtName;
      if (sTxtFileName != kUntitled)
        SaveLyricsText();
      else
        SaveLyricsTextAs();
    } else {
      MemoTxt->clear();
      LoadTextFile(sNewTxtName);
    }
    MemoTxt->show();
  }
  sLastTextPath = chosen;
}

void TFormMain::BtnSaveTxtClick() {
  if (!MemoTxt->document()->isModified() || EditorLines(*MemoTxt).isEmpty()) return;
  if (!sTxtFileName.isEmpty() && sTxtFileName != kUntitled)
    SaveLyricsText();
  else
    SaveLyricsTextAs();
}

void TFormMain::BtnCloseTxtClick() {
  if (AddProgress) return;
  const bool hasLines = !EditorLines(*MemoTxt).isEmpty();
  const bool modified = MemoTxt->document()->isModified();
  // The marker gives the question a name to show and sends a Yes to SaveLyricsTextAs. Cancel takes
  // it back below, so the text is unnamed again.
  if (sTxtFileName.isEmpty() && modified && hasLines) sTxtFileName = kUntitled;
  if (!modified || !hasLines) {
    EmptyTextEditor();
    return;
  }
  switch (AskYesNoCancel(this, SaveTextQuestion(sTxtFileName))) {
    case TAnswer::Yes:
      WillCloseText = true;
      if (sTxtFileName != kUntitled)
        SaveLyricsText();
      else
        SaveLyricsTextAs();
      break;
    case TAnswer::No:
      EmptyTextEditor();
      break;
    case TAnswer::Cancel:
      if (sTxtFileName == kUntitled) sTxtFileName.clear();
      break;
  }
}

void TFormMain::SaveLyricsTextAs() {
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Save text file");
  spec.filter = QStringLiteral("Text file (*.txt)");
  spec.defaultSuffix = QStringLiteral("txt");
  const QString chosen = ui::Dialogs().SaveFile(spec);
  // A save given up here must also drop the load or close that waited for it, or the next
  // successful save would carry it out unexpectedly.
  auto dropPending = [this] {
    WillLoadText = false;
    WillCloseText = false;
    sNewTxtName.clear();
  };
  if (chosen.isEmpty()) {
    dropPending();
    return;
  }
  const QString name = TextFileName(chosen);
  if (QFileInfo::exists(name) && AskYesNoCancel(this, ReplaceTextQuestion(name)) != TAnswer::Yes) {
    dropPending();
    return;
  }
  // SaveLyricsText writes to sTxtFileName, so the new name is set first and the old one kept for a
  // failed write. After a successful save with a pending close, the name is already empty and the
  // flag is down, so the old name does not come back.
  const QString previous = sTxtFileName;
  sTxtFileName = name;
  SaveLyricsText();
  if (MemoTxt->document()->isModified()) sTxtFileName = previous;  // not written
}

void TFormMain::SaveLyricsText() {
  if (!platform::SaveLines(sTxtFileName, EditorLines(*MemoTxt))) {
    // Nothing changes: the text, its flags and what was to follow the save stay as they were.
    Warn(this, QStringLiteral("Error, saving text file."));
    return;
  }
  MemoTxt->document()->setModified(false);
  if (WillLoadText) {
    // The flag is lowered before the load, so the pending step runs once.
    WillLoadText = false;
    MemoTxt->clear();
    LoadTextFile(sNewTxtName);
  }
  if (WillCloseText) {
    WillCloseText = false;
    EmptyTextEditor();
  }
}

bool TFormMain::TextUnsaved() const {
  const QStringList lines = EditorLines(*MemoTxt);
  return MemoTxt->document()->isModified() && !lines.isEmpty() &&
         lines != QStringList{kPlaceholder};
}

bool TFormMain::MayLeaveText() {
  if (!TextUnsaved()) return true;
  const QString name = sTxtFileName.isEmpty() ? kUntitled : sTxtFileName;
  switch (AskYesNoCancel(this, SaveTextQuestion(name))) {
    case TAnswer::Yes:
      sTxtFileName = name;
      if (name != kUntitled)
        SaveLyricsText();
      else
        SaveLyricsTextAs();
      // A cancelled or failed save leaves the modified flag up, and the answer is then false: the
      // text may not be left yet.
      return !MemoTxt->document()->isModified();
    case TAnswer::No:
      return true;
    case TAnswer::Cancel:
      return false;
  }
  return false;
}

void TFormMain::SplitIntoWords(QString Line) {
  // The length is taken before std::move gives the line away. The call below needs its namespace,
  // since the member of the same name hides the free function.
  iWLng = int(Line.size());
  QStringList words = AddToMDialog()->Words();
  clefwarden::SplitIntoWords(std::move(Line), words);
  AddToMDialog()->SetWords(words);
}

void TFormMain::PrepareLyricsText() {
  // Words and lines come from one PrepareLyrics call, so the dialog's syllables and the editor's
  // text belong to the same preparation.
  const TPreparedLyrics prepared = PrepareLyrics(EditorLines(*MemoTxt));
  AddToMDialog()->ClearWords();
  AddToMDialog()->SetWords(prepared.words);
  MemoTxt->setPlainText(prepared.lines.join(QLatin1Char('\n')));
}

void TFormMain::BtnAddToMClick() {
  if (enterDown_) return;
  TFormAddToM* dialog = AddToMDialog();
  // A click while adding is in progress starts over: the words and the text are put back from
  // their copies and the dialog is shown again.
  if (AddProgress) {
    AddProgress = false;
    dialog->SetWords(dialog->Copy());
    MemoTxt->setPlainText(LBoxDataCopy.join(QLatin1Char('\n')));
    MemoTxt->setReadOnly(true);
    StopPlayer();
    ui::Dialogs().ExecModal(*dialog, dialog->windowTitle());
    return;
  }
  const QStringList lines = EditorLines(*MemoTxt);
  if (lines.isEmpty() || lines == QStringList{kPlaceholder}) {
    ui::Dialogs().ShowMessage(
        QStringLiteral("No lyrics in the text editor. Open a text file or write your lyrics in "
                       "the text editor."));
    MemoTxt->show();
    return;
  }
  if (!ScoreMidiFile) {
    Warn(this, QStringLiteral("No MIDI file opened."));
    return;
  }
  StopPlayer();
  PrepareLyricsText();
  MemoTxt->setReadOnly(true);
  // Copied after PrepareLyricsText, so a restart brings back the prepared lines and not the text
  // as typed.
  LBoxDataCopy = EditorLines(*MemoTxt);
  ui::Dialogs().ExecModal(*dialog, dialog->windowTitle());
  // AddProgress was false on entry, so it is true here just when it was set while the dialog was
  // open.
  if (!AddProgress) return;
  FillLyricTrackItems();
  MemoTxt->hide();
  ui::Dialogs().ShowMessage(
      QStringLiteral("Select Track for the lyrics and then click the note position, where you "
                     "want to begin the adding process."));
  LocatePositionBar(0);
  PopupMenu->popup(QPoint(x() + 50, y() + 100));
}

}  // namespace clefwarden
