// The lyric-timing run: the Add command and the stamp of one piece per timing key.
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/audio/FilePlayer.h"
#include "platform/audio/OggPlayer.h"
#include "sequencer/audiofile/MemoPositions.h"
#include "sequencer/lyrics/LyricsText.h"
#include "sequencer/lyrics/UnitAdd.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"

namespace {

// Deletes the text range of the editor that starts at `textStart` and is `textLength` long,
// counted with CR LF between rows.
void DeleteTextRange(QPlainTextEdit& memo, int textStart, int textLength) {
  const EditorRange range = ToEditorRange(MemoPositions::OfEditor(memo), textStart, textLength);
  QTextCursor cursor = memo.textCursor();
  cursor.setPosition(range.start);
  cursor.setPosition(range.end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  memo.setTextCursor(cursor);
}

int PieceLength(const QString& piece) {
  // The row sign stands for the second position of the row break before it.
  return static_cast<int>(piece.size()) - (piece.startsWith(u'/') ? 1 : 0);
}

void ShowAddDialog() {
  ui::Dialogs().ExecModal(*FormAdd, QStringLiteral("Add lyrics"));
}

}  // namespace

void TFormMain::SpBtnAddClick(QObject*) {
  if (PlayAKar || AddProgress) {
    if (!AddProgress) return;
    // Add during a run starts it over from the dialog.
    AddProgress = false;
    FormAdd->MemoWords->setPlainText(FormAdd->MemoCopy->toPlainText());
    lyrics::SetMemoRows(*MemoATxt, LBoxDataCopy);
    MemoATxt->setReadOnly(true);
    ui::Fire(SpBtnStop->OnClick, SpBtnStop);
    ShowAddDialog();
    return;
  }
  const QStringList rows = lyrics::MemoRows(*MemoATxt);
  if (rows.isEmpty()) {
    ui::Dialogs().ShowMessage(QStringLiteral("No lyrics opened"));
    return;
  }
  const bool noFile = (!ALDSAudioPlayer || ALDSAudioPlayer->FileName().isEmpty()) &&
                      (!ALOggPlayer || ALOggPlayer->FileName().isEmpty());
  if (noFile) {
    ui::Dialogs().ShowMessage(QStringLiteral("No audio file opened"));
    return;
  }
  StopRecording();
  ui::Fire(SpBtnStop->OnClick, SpBtnStop);
  // The run plays the song without a repeat count.
  Song.Settings.repeat = 0;
  SpBtnRpt->setText(QStringLiteral("PlayLength"));
  UpdateSongLength();

  const lyrics::TidiedText tidied = lyrics::TidyForTiming(rows);
  lyrics::SetMemoRows(*FormAdd->MemoWords, tidied.pieces);
  lyrics::SetMemoRows(*MemoATxt, tidied.rows);
  MemoATxt->setReadOnly(true);
  LBoxDataCopy = tidied.rows;
  ShowAddDialog();
}

void TFormMain::AddLyricTiming() {
  QStringList pieces = lyrics::MemoRows(*FormAdd->MemoWords);
  if (!Mata || pieces.isEmpty()) return;
  const int mode = FormAdd->ComboBoxAdd->ItemIndex();
  MemoATxt->setReadOnly(false);
  LBoxAddData.append(QString::number(AudioTimingPosition()));

  const QString piece = pieces.takeFirst();
  lyrics::SetMemoRows(*FormAdd->MemoWords, pieces);
  if (mode == TFormAdd::AddRows) {
    QStringList rows = lyrics::MemoRows(*MemoATxt);
    if (!rows.isEmpty()) rows.removeFirst();
    lyrics::SetMemoRows(*MemoATxt, rows);
    if (!rows.isEmpty()) SelectTextRange(*MemoATxt, 0, static_cast<int>(rows.first().size()));
  } else {
    // The piece's text, and after a row's last word the row break, leave the editor's start.
    DeleteTextRange(*MemoATxt, 0, PieceLength(piece));
    if (!pieces.isEmpty()) SelectTextRange(*MemoATxt, 0, PieceLength(pieces.first()));
  }
  MemoATxt->setReadOnly(true);
  LBoxAddData.append(piece);
}
