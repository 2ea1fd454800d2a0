// The lyrics text editor's commands: open, save, save as, close and the editing buttons.
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "sequencer/lyrics/LyricsText.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/Timer.h"

namespace {

const QString kUntitled = QStringLiteral("Untitled song text");

bool Locked(const TFormMain& f) {
  return f.PlayAKar || f.AddProgress;
}

// An editor with no text, or only an empty row, holds nothing worth a question.
bool HoldsText(const QPlainTextEdit& memo) {
  return !memo.toPlainText().isEmpty();
}

QString FileNameOf(const QString& path) {
  return path == kUntitled ? path : QFileInfo(path).fileName();
}

// Replaces the editor's text by the file's rows; false (editor untouched) when it is unreadable.
bool LoadTextFile(TFormMain& f, const QString& path) {
  QStringList rows;
  lyrics::TextEncoding encoding = lyrics::TextEncoding::Utf8;
  if (!lyrics::LoadRows(path, rows, encoding)) {
    ui::Dialogs().ShowMessage(QStringLiteral("Text file could not be found."));
    return false;
  }
  lyrics::SetMemoRows(*f.MemoATxt, rows);
  f.LyricsEncoding = static_cast<int>(encoding);
  return true;
}

void LoadNewText(TFormMain& f) {
  if (!LoadTextFile(f, f.sNewTxtName)) {
    f.sNewTxtName.clear();
    return;
  }
  f.sTxtFileName = f.sNewTxtName;
  f.sNewTxtName.clear();
  f.TextModified = true;
}

void EmptyEditor(TFormMain& f) {
  f.MemoATxt->clear();
  f.LyricsEncoding = static_cast<int>(lyrics::TextEncoding::Utf8);
}

// After a cut, paste, undo or delete.
void EditTail(TFormMain& f) {
  f.TextModified = HoldsText(*f.MemoATxt);
  if (f.TextModified) f.EditSignal();
  f.ApplyChangedRule();
}

// A save that a question asked for: through Save As for a text without a file.
bool SaveAfterQuestion(TFormMain& f) {
  return f.sTxtFileName == kUntitled ? f.SaveTextAs() : f.SaveText();
}

}  // namespace

void TFormMain::MemoATxtChange(QObject*) {
  TextModified = true;
}

bool TFormMain::SaveText() {
  QString error;
  const QStringList rows = lyrics::MemoRows(*MemoATxt);
  if (!lyrics::SaveRows(sTxtFileName, rows, static_cast<lyrics::TextEncoding>(LyricsEncoding),
                        &error)) {
    // Nothing is discarded for a text that is not on disk.
    WillLoadText = WillCloseText = false;
    sNewTxtName.clear();
    ui::Dialogs().ShowMessage(
        QStringLiteral("Text file %1 could not be saved.").arg(FileNameOf(sTxtFileName)));
    ApplyChangedRule();
    return false;
  }
  TextModified = false;
  if (WillLoadText) {
    WillLoadText = false;
    LoadNewText(*this);
  }
  if (WillCloseText) {
    WillCloseText = false;
    EmptyEditor(*this);
    sTxtFileName.clear();
    TextModified = false;
  }
  ApplyChangedRule();
  return true;
}

bool TFormMain::SaveTextAs() {
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Save text file");
  spec.filter = QStringLiteral("Text file (*.txt)");
  spec.defaultSuffix = QStringLiteral("txt");
  QString chosen = ui::Dialogs().SaveFile(spec);
  bool saved = false;
  if (!chosen.isEmpty()) {
    const QFileInfo info(chosen);
    chosen = QFileInfo(info.dir(), info.completeBaseName() + QStringLiteral(".txt")).filePath();
    if (!QFileInfo::exists(chosen) || AskReplaceFile(chosen)) {
      sTxtFileName = chosen;
      saved = SaveText();
    }
  }
  if (!saved) {
    WillLoadText = WillCloseText = false;
    sNewTxtName.clear();
  }
  ApplyChangedRule();
  return saved;
}

void TFormMain::SpBtnSaveTxtClick(QObject*) {
  if (!HoldsText(*MemoATxt)) return;
  if (!sTxtFileName.isEmpty() && sTxtFileName != kUntitled)
    SaveText();
  else
    SaveTextAs();
}

void TFormMain::SpBtnOpenTxtClick(QObject*) {
  if (Locked(*this)) return;
  sOldTxtName = sTxtFileName.isEmpty() ? kUntitled : sTxtFileName;
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Open text file");
  spec.filter = QStringLiteral("Text file (*.txt)");
  const QString chosen = ui::Dialogs().OpenFile(spec);
  if (chosen.isEmpty()) return;
  if (!QFileInfo(chosen).isFile()) {
    ui::Dialogs().ShowMessage(QStringLiteral("Text file could not be found."));
    return;
  }
  MemoATxt->setReadOnly(false);
  sNewTxtName = chosen;
  if (!HoldsText(*MemoATxt)) TextModified = false;

  const auto loadNow = [this] {
    WriteUndoProj = false;
    LoadNewText(*this);
    EditSignal();
  };
  if (!TextModified) {
    loadNow();
    return;
  }
  AskQuestion(QStringLiteral("Do you want to save changes to %1?").arg(FileNameOf(sOldTxtName)));
  const bool yes = DlgYes, no = DlgNo;
  DlgYes = DlgNo = DlgCancel = false;
  if (yes) {
    const QString previousName = sTxtFileName;
    WillLoadText = true;
    sTxtFileName = sOldTxtName;
    // A save that did not happen leaves the old text and its name as they were.
    if (!SaveAfterQuestion(*this) && sTxtFileName == kUntitled) {
      sTxtFileName = previousName;
      ApplyChangedRule();
    }
  } else if (no) {
    loadNow();
  } else {
    sOldTxtName.clear();
    sNewTxtName.clear();
  }
}

void TFormMain::SpBtnCloseTxtClick(QObject*) {
  if (Locked(*this)) return;
  if (!HoldsText(*MemoATxt)) TextModified = false;
  if (TextModified) {
    if (sTxtFileName.isEmpty()) sTxtFileName = kUntitled;
    AskQuestion(QStringLiteral("Do you want to save changes to %1?").arg(FileNameOf(sTxtFileName)));
    const bool yes = DlgYes, no = DlgNo;
    DlgYes = DlgNo = DlgCancel = false;
    bool keep = !no;
    if (yes) {
      WillCloseText = true;
      keep = !SaveAfterQuestion(*this);
    } else if (no) {
      EmptyEditor(*this);
      sTxtFileName.clear();
      TextModified = false;
    }
    // Kept (Cancel, or a save that did not happen): a text without a file has no name again.
    if (keep && sTxtFileName == kUntitled) {
      sTxtFileName.clear();
      ApplyChangedRule();
    }
    EditSignal();
    return;
  }
  WriteUndoProj = false;
  EmptyEditor(*this);
  sTxtFileName.clear();
  TextModified = false;
  EditSignal();
}

void TFormMain::SpBtnCopyTxtClick(QObject*) {
  if (Locked(*this)) return;
  MemoATxt->setFocus();
  MemoATxt->copy();
}

void TFormMain::SpBtnCutTxtClick(QObject*) {
  if (Locked(*this)) return;
  MemoATxt->setFocus();
  if (MemoATxt->isReadOnly()) return;
  MemoATxt->cut();
  EditTail(*this);
}

void TFormMain::SpBtnPasteTxtClick(QObject*) {
  if (Locked(*this)) return;
  MemoATxt->setFocus();
  if (MemoATxt->isReadOnly()) return;
  MemoATxt->paste();
  EditTail(*this);
}

void TFormMain::SpBtnUndoTextClick(QObject*) {
  if (Locked(*this)) return;
  MemoATxt->setFocus();
  if (MemoATxt->isReadOnly()) return;
  MemoATxt->undo();
  EditTail(*this);
}

void TFormMain::SpBtnDelTxtClick(QObject*) {
  if (Locked(*this)) return;
  MemoATxt->setFocus();
  if (MemoATxt->isReadOnly()) return;  // a cursor edits a read-only editor too
  QTextCursor cursor = MemoATxt->textCursor();
  cursor.removeSelectedText();
  MemoATxt->setTextCursor(cursor);
  EditTail(*this);
}
