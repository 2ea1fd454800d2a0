// Timed lyrics: loading them with the audio file, the 5 ms highlight, the end of a timing run,
// dropping them at close and the Remove command.
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "platform/audio/AudioChain.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "sequencer/audiofile/AudioFileShared.h"
#include "sequencer/audiofile/MemoPositions.h"
#include "sequencer/audiofile/TimingFile.h"
#include "sequencer/lyrics/LyricsText.h"
#include "sequencer/lyrics/UnitAdd.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

using namespace audiofile;

namespace {

const QString kUntitled = QStringLiteral("Untitled song text");
const QString kInvalidLyrics =
    QStringLiteral("Invalid audio lyrics removed from the opened audio file");
const QString kFailedToAdd = QStringLiteral("Failed to add lyrics to audio file");
constexpr int64_t kOggLead = 20000;

QString TimingPath(const TFormMain& f) {
  return lyrictiming::TimingFileName(f.sOrigFile, f.sExt1);
}

void ResetHeaderCounts(TFormMain& f) {
  f.sTxtCount = f.sSampCount = QStringLiteral("0");
  f.iTxtCount = 0;
}

void StoreHeader(TFormMain& f, const lyrictiming::Header& h) {
  f.sTxtCount = h.txtCount;
  f.sWCount = h.wCount;
  f.sTotCount = h.totCount;
  f.sSampCount = h.sampCount;
  f.sAddIndex = h.addIndex;
}

// Steps shared by loading and the end of a run: the editor keeps the rows, the lists the pairs.
void InstallTiming(TFormMain& f, const lyrictiming::Timing& timing) {
  StoreHeader(f, timing.header);
  f.iTxtCount = static_cast<uint32_t>(timing.rows.size());
  f.MemoATxt->setReadOnly(false);
  lyrics::SetMemoRows(*f.MemoATxt, timing.rows);
  f.LBoxAddData = timing.pairs;
  f.LBoxDataCopy = timing.pairs;
  SelectTextRange(*f.MemoATxt, 0, 0);
  f.MemoATxt->setFocus();
  f.MemoATxt->setReadOnly(true);
  f.PlayAKar = true;
  f.TextModified = false;
}

void ClearRunLists(TFormMain& f) {
  if (FormAdd) {
    FormAdd->MemoWords->clear();
    FormAdd->MemoCopy->clear();
  }
}

}  // namespace

void TFormMain::SplitTimingHeader(const QString& Line) {
  lyrictiming::Header h{sTxtCount, sWCount, sTotCount, sSampCount, sAddIndex};
  lyrictiming::SplitHeader(Line, h);
  StoreHeader(*this, h);
}

bool TFormMain::LoadLyricTiming() {
  const QString path = TimingPath(*this);
  if (!QFileInfo(path).isFile() || !MemoATxt) return true;
  QStringList lines;
  lyrictiming::Timing timing;
  // The whole file is checked before the song text is asked about or replaced; a file that
  // does not fit is ignored without a word.
  if (!platform::LoadLines(path, lines) ||
      lyrictiming::Parse(lines, AudioTimingLength(), true, timing) != lyrictiming::Check::Valid) {
    if (lines.size() > 1) SplitTimingHeader(lines[1]);
    ResetHeaderCounts(*this);
    LBoxAddData.clear();
    return true;
  }
  if (!MemoHasLines(*this)) TextModified = false;
  if (MemoHasLines(*this) && TextModified) {
    if (sTxtFileName.isEmpty()) sTxtFileName = kUntitled;
    DlgYes = DlgNo = DlgCancel = false;
    AskQuestion(QStringLiteral("Do you want to save changes to %1?")
                    .arg(QFileInfo(sTxtFileName).fileName()));
    const bool yes = DlgYes, no = DlgNo;
    DlgYes = DlgNo = DlgCancel = false;
    // A save that was cancelled or failed keeps the text: it counts as Cancel.
    const bool saved = yes && (sTxtFileName != kUntitled ? SaveText() : SaveTextAs());
    if (!saved && !no) {
      FireClose(*this);
      return false;
    }
    TextModified = false;
    sTxtFileName.clear();
  }
  sTxtFileName.clear();
  InstallTiming(*this, timing);
  return true;
}

void TFormMain::DropLyricTiming() {
  PlayAKar = false;
  iPlayedTxt = 0;
  iWavPos = 0;
  iCorr = 0;
  ResetHeaderCounts(*this);
  if (MemoATxt) {
    SelectTextRange(*MemoATxt, 0, 0);
    MemoATxt->clear();
    MemoATxt->setReadOnly(false);
  }
  LBoxAddData.clear();
  LBoxDataCopy.clear();
  TextModified = false;
}

void TFormMain::TimerAKarTimer(QObject*) {
  if (LBoxAddData.size() < 2 || !MemoATxt) {
    // Every piece has been shown (a loaded file always holds whole pairs).
    TimerAKar->SetEnabled(false);
    return;
  }
  const std::optional<int32_t> next = lyrictiming::ReadNumber(LBoxAddData[0]);
  const int64_t current = AudioTimingPosition();
  const int64_t limit = current + static_cast<int64_t>(platform::Round(TrackBarASync->Value())) +
                        iCorr + (IsOgg(*this) ? kOggLead : 0);
  if (!next || *next >= limit) {
    iWavPos = AudioTimingPosition();
    return;
  }
  iWavPos = current;
  const QString piece = LBoxAddData[1];
  const int length = static_cast<int>(piece.size());
  // A piece that starts a row starts on the row break before it: its row sign stands for the
  // break's second position, so the whole piece's length ends where its text ends.
  SelectTextRange(*MemoATxt, iPlayedTxt, length);
  iPlayedTxt += length;
  if (PanelLyrics && PanelLyrics->isVisible()) MemoATxt->setFocus();
  LBoxAddData.remove(0, 2);
  // After the last piece, or at the end of the text, there is nothing more to light.
  if (LBoxAddData.isEmpty() || iPlayedTxt >= MemoPositions::OfEditor(*MemoATxt).TextLength())
    TimerAKar->SetEnabled(false);
}

void TFormMain::EndLyricTimingRun() {
  if (!MemoATxt) return;
  if (FormAdd && !FormAdd->MemoWords->document()->isEmpty()) {
    // Stopped before every piece had its time: the run is dropped, nothing is written.
    lyrics::SetMemoRows(*MemoATxt, LBoxDataCopy);
    TimerAKar->SetEnabled(false);
    SpBtnRemoveClick(SpBtnRemove);
    ui::Dialogs().ShowMessage(kInvalidLyrics);
    return;
  }
  AddProgress = false;
  const QString path = TimingPath(*this);
  QStringList lines = LBoxAddData;
  lines.prepend(lyrictiming::kHeading);
  // Written to a temporary file and renamed: success is this write, not an older file.
  const bool written = !sOrigFile.isEmpty() && platform::SaveLines(path, lines);
  TimingFileWritten = written;
  LBoxAddData.clear();
  ClearRunLists(*this);
  ResetHeaderCounts(*this);
  if (!written) {
    lyrics::SetMemoRows(*MemoATxt, LBoxDataCopy);
    LBoxDataCopy.clear();
    ui::Dialogs().ShowMessage(kFailedToAdd);
    return;
  }
  QStringList back;
  lyrictiming::Timing timing;
  const lyrictiming::Check check =
      platform::LoadLines(path, back) ? lyrictiming::Parse(back, AudioTimingLength(), false, timing)
                                      : lyrictiming::Check::WrongHeading;
  if (check == lyrictiming::Check::Valid) {
    TimingFileWritten = false;
    InstallTiming(*this, timing);
    ui::Dialogs().ShowMessage(QStringLiteral("Adding finished"));
    return;
  }
  lyrics::SetMemoRows(*MemoATxt, LBoxDataCopy);
  TimerAKar->SetEnabled(false);
  AddProgress = true;
  SpBtnRemoveClick(SpBtnRemove);
  ui::Dialogs().ShowMessage(check == lyrictiming::Check::WrongHeading ? kFailedToAdd
                                                                      : kInvalidLyrics);
}

void TFormMain::SpBtnRemoveClick(QObject*) {
  if (PlayAKar) {
    FireStop(*this);
    if (TimerAKar->Enabled() || IsPlaying()) return;
    DlgYes = DlgNo = DlgCancel = false;
    AskQuestion(QStringLiteral("Do you want to permanently remove all lyrics from %1?")
                    .arg(QFileInfo(sOrigFile).fileName()));
    const bool yes = DlgYes;
    DlgYes = DlgNo = DlgCancel = false;
    if (!yes) return;
    PlayAKar = false;
    if (MemoATxt) {
      MemoATxt->setReadOnly(false);
      MemoATxt->clear();
    }
    TextModified = false;
    ResetHeaderCounts(*this);
    LBoxAddData.clear();
    LBoxDataCopy.clear();
    QFile::remove(TimingPath(*this));
  } else if (AddProgress) {
    AddProgress = false;
    if (MemoATxt) MemoATxt->setReadOnly(false);
    TextModified = false;
    ClearRunLists(*this);
    ResetHeaderCounts(*this);
    LBoxAddData.clear();
    LBoxDataCopy.clear();
    if (TimingFileWritten) QFile::remove(TimingPath(*this));
    TimingFileWritten = false;
  } else if (!ALDSAudioPlayer->FileName().isEmpty() || !ALOggPlayer->FileName().isEmpty()) {
    ui::Dialogs().ShowMessage(QStringLiteral("No lyrics added"));
  }
}
