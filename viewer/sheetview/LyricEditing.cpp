#include "viewer/sheetview/LyricEditing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "platform/core/TextFile.h"
#include "viewer/notation/Lyrics.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/symbols/ChordSymbol.h"

namespace clefwarden {

namespace {

const QString kAskSaveEdits = QStringLiteral("Do you want to save changes to edited lyrics?");

}  // namespace

QByteArray AnsiBytes(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const std::optional<QByteArray> byte = EncodeLyricText(QString(c));
    out.append(byte ? *byte : QByteArray("?"));
  }
  return out;
}

TSheetLyricEditor::TSheetLyricEditor(TMusicNotesPanel& panel) : panel_(panel) {}

bool TSheetLyricEditor::EditMode() const {
  const TMidiOptions* options = panel_.Notes().Options();
  return options != nullptr && options->isLyricsEditing;
}

bool TSheetLyricEditor::HasFileAndTitle() const {
  return panel_.Notes().MidiFile() != nullptr && !panel_.Notes().FileName().isEmpty();
}

QRect TSheetLyricEditor::WorkArea() const {
  if (workArea_) return workArea_();
  const QScreen* screen = panel_.screen() ? panel_.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool TSheetLyricEditor::SetLyricsEditMode(bool bEditMode, int trackNo) {
  TMusicNotes& notes = panel_.Notes();
  TMidiFile* file = notes.MidiFile();
  if (file == nullptr) return !bEditMode;
  if (!bEditMode) {
    if (EditMode()) {
      if (notes.CounterEdited() > 0) {
        const bool save = host_ != nullptr && host_->AskYesNo(kAskSaveEdits);
        if (save && !SaveMidiFile()) return false;  // the edits stay, still to be saved
        // Zeroed and out of edit mode before the reload, whose rebuild would ask again.
        notes.SetCounterEdited(0);
        notes.Options()->isLyricsEditing = false;
        if (host_) host_->ReloadMidi(save);
      }
      if (notes.Options()) notes.Options()->isLyricsEditing = false;
      notes.SetEditingLyricsTrack(-1);
      if (host_) host_->LocatePositionBar(-1);
    }
    panel_.PaintTitle(false);
    return true;
  }
  TMidiOptions* options = notes.Options();
  if (trackNo < 0 || trackNo >= int(file->Tracks().size()) || options == nullptr) return false;
  if (!options->isLyricsEditing || trackNo != notes.EditingLyricsTrack()) {
    // The sheet edits one track: every other one is hidden, however many the file has.
    for (size_t i = 0; i < options->tracks.size(); ++i) options->tracks[i] = int(i) == trackNo;
  }
  options->isLyricsEditing = true;
  notes.RebuildKeepingEdits(options);
  notes.SetEditingLyricsTrack(trackNo);
  panel_.PaintTitle(true);
  return true;
}

void TSheetLyricEditor::SheetMouseDown(Qt::MouseButton button, QPoint at) {
  if (button != Qt::LeftButton || !HasFileAndTitle()) return;
  int staffNumber = -1;
  int symbolNumber = 0;
  const int t = panel_.PulseTimeForPoint(at, staffNumber, symbolNumber);
  if (!EditMode()) {
    if (OnSheetMouseDown) OnSheetMouseDown(t);
    return;
  }
  if (t < 0 || staffNumber < 0 || host_ == nullptr || dialog_ == nullptr) return;

  if (host_->AutoPlayFlag() && host_->AddingWords()) {
    host_->AutoPlayFlag() = false;
    host_->ClickPlay();
    dialog_->ShowPlaying();
  }
  if (!EditOne(staffNumber, symbolNumber, t, at.x())) return;

  // An edit lays the sheet out again, so the walk goes on from the time of the chord, not from
  // its place in the staffs.
  int time = t;
  while (dialog_->Reinvoke()) {
    int nextStaff = 0, nextSymbol = 0, nextTime = 0, nextX = 0;
    if (!NextChordAfter(time, nextStaff, nextSymbol, nextTime, nextX)) break;
    if (!EditOne(nextStaff, nextSymbol, nextTime, nextX)) break;
    if (!dialog_->Reinvoke()) break;
    time = nextTime;
  }
}

bool TSheetLyricEditor::ShowsEditedTrackAlone() const {
  const TMusicNotes& notes = panel_.Notes();
  const TMidiOptions* options = notes.Options();
  const int edited = notes.EditingLyricsTrack();
  if (options == nullptr || edited < 0 || size_t(edited) >= options->tracks.size()) return false;
  for (size_t i = 0; i < options->tracks.size(); ++i)
    if (options->tracks[i] != (int(i) == edited)) return false;
  return true;
}

bool TSheetLyricEditor::EditOne(int staffNumber, int symbolNumber, int t, int imageX) {
  TMusicNotes& notes = panel_.Notes();
  // A lyric is stored under the edited track at the time of the chord: only a sheet of that
  // track alone has no other track's chords to click.
  if (!ShowsEditedTrackAlone()) return false;
  panel_.ShowStaff(staffNumber);
  PlaceDialog(imageX, staffNumber);
  const QByteArray proposed = ProposedText(t);
  host_->LocatePositionBar(t);
  dialog_->SetLyrics(t, proposed);
  dialog_->ShowModal();
  // The dialog's "Exit editing" leaves edit mode, and a rebuild replaces every staff.
  if (!dialog_->Confirmed() || !EditMode() || notes.MidiFile() == nullptr) return false;

  QByteArray text;
  if (host_->AddingWords()) {
    if (host_->WordsEmpty()) {
      host_->ExitLyricsEditing();
      return false;
    }
    if (host_->JumpFlag()) {
      text = proposed;
    } else {
      text = AnsiBytes(host_->FirstWord());
      host_->DropFirstWord();
    }
  } else if (host_->RemovingLyrics()) {
    text = host_->JumpFlag() ? proposed : QByteArray();
  } else {
    text = dialog_->Lyrics();
  }
  host_->JumpFlag() = false;
  if (text != proposed) {
    notes.MidiFile()->SaveALyricEvent(notes.EditingLyricsTrack(), t, text);
    notes.SetCounterEdited(notes.CounterEdited() + 1);
    LayOutAgain();
  }
  return true;
}

void TSheetLyricEditor::LayOutAgain() {
  // A lyric takes the room it needs at once, as it does once editing ends: the rows are laid
  // out again from the file's lyrics, and the sheet stays where the user had it.
  QScrollBar* bar = panel_.ScrollBox()->verticalScrollBar();
  const int value = bar->value();
  TMusicNotes& notes = panel_.Notes();
  notes.RebuildKeepingEdits(notes.Options());
  bar->setValue(std::min(value, bar->maximum()));
}

QByteArray TSheetLyricEditor::ProposedText(int t) const {
  if (host_->AddingWords()) return " " + AnsiBytes(host_->FirstWord());
  const TMusicNotes& notes = panel_.Notes();
  const int track = notes.EditingLyricsTrack();
  QByteArray stored;
  const auto& tracks = notes.MidiFile()->Tracks();
  if (track >= 0 && track < int(tracks.size())) stored = tracks[size_t(track)].GetALyric(t);
  if (host_->RemovingLyrics()) return "Delete lyrics: " + stored;
  return stored;
}

void TSheetLyricEditor::PlaceDialog(int imageX, int staffNumber) {
  const QRect work = WorkArea();
  const QSize size = dialog_->DialogSize();
  const QWidget* image = panel_.SheetImage();
  const int workRight = work.x() + work.width();
  const int workBottom = work.y() + work.height();

  int left = image->mapToGlobal(QPoint(imageX, 0)).x() - 80;
  if (left < 0)
    left = 0;
  else if (left + size.width() > workRight)
    left = workRight - size.width();

  int top = 0;
  int bottom = 0;
  panel_.GetStaffVerticalRange(staffNumber, top, bottom);
  const int topY = image->mapToGlobal(QPoint(imageX, top)).y();
  const int bottomY = image->mapToGlobal(QPoint(imageX, bottom)).y();
  int dialogTop = bottomY;
  if (size.height() + dialogTop >= workBottom) dialogTop = topY - size.height();
  if (dialogTop > panel_.height() - 40) dialogTop = panel_.height() - 420;
  // Whatever the rules above give, the whole dialog stays inside the work area.
  dialogTop = std::max(work.y(), std::min(dialogTop, workBottom - size.height()));
  left = std::max(work.x(), std::min(left, workRight - size.width()));
  dialog_->MoveDialog(QPoint(left, dialogTop));
}

bool TSheetLyricEditor::GetNextSymbolInfo(int staffNumber, int symbolNumber, int& next_staffNumber,
                                          int& next_symbolNumber, int& symbolStartTime,
                                          int& symbolPosX) const {
  const auto& staffs = panel_.Notes().Staffs();
  if (staffNumber < 0 || staffNumber >= int(staffs.size())) return false;
  const TStaff& staff = *staffs[size_t(staffNumber)];
  const auto& symbols = staff.Symbols();
  // Before the first symbol: the staff's first chord is the next one.
  const int after = symbolNumber >= 0 && symbolNumber < int(symbols.size())
                        ? symbols[size_t(symbolNumber)]->StartTime()
                        : staff.StartTime() - 1;
  return NextChordAfter(after, next_staffNumber, next_symbolNumber, symbolStartTime, symbolPosX);
}

bool TSheetLyricEditor::NextChordAfter(int time, int& next_staffNumber, int& next_symbolNumber,
                                       int& symbolStartTime, int& symbolPosX) const {
  // The staffs stand row by row and the tracks' staffs side by side in each row (a song of one
  // track has a treble and a bass staff), so the next chord in time may be in any later staff
  // or an earlier one of the same row. Of chords at one time, the upper staff's comes first.
  const auto& staffs = panel_.Notes().Staffs();
  int bestStaff = -1;
  int bestSymbol = -1;
  int bestTime = 0;
  for (size_t s = 0; s < staffs.size(); ++s) {
    const auto& symbols = staffs[s]->Symbols();
    for (size_t i = 0; i < symbols.size(); ++i) {
      // A staff's symbols stand in time order: its first chord after `time` is its candidate.
      const int start = symbols[i]->StartTime();
      if (start <= time) continue;
      if (bestStaff >= 0 && start >= bestTime) break;
      if (dynamic_cast<const TChordSymbol*>(symbols[i]) == nullptr) continue;
      bestStaff = int(s);
      bestSymbol = int(i);
      bestTime = start;
      break;
    }
  }
  if (bestStaff < 0) return false;
  next_staffNumber = bestStaff;
  next_symbolNumber = bestSymbol;
  symbolStartTime = bestTime;
  symbolPosX = RoundEven(staffs[size_t(bestStaff)]->GetSymbolPosX(bestSymbol) * panel_.Zoom());
  return true;
}

void TSheetLyricEditor::ApplyLyric(int staffNumber, int /*symbolNumber*/, const QByteArray& text,
                                   int t) {
  TMusicNotes& notes = panel_.Notes();
  const auto& staffs = notes.Staffs();
  if (staffNumber < 0 || staffNumber >= int(staffs.size())) return;
  TStaff& staff = *staffs[size_t(staffNumber)];
  if (t < staff.StartTime() || t >= staff.EndTime()) return;
  const QString shown = platform::DecodeCp1252(NormalLyricText(text));
  const bool hasText = !shown.isEmpty();

  TTrackLyrics& lyrics = notes.Lyrics();
  const size_t track = size_t(staff.Track());
  if (track >= lyrics.size()) {
    if (!hasText) return;
    lyrics.resize(track + 1);
  }
  std::unique_ptr<TLyricSymbol> removed;
  TLyricSymbol* changed = nullptr;
  if (!lyrics[track]) {
    if (!hasText) return;
    lyrics[track] = std::make_unique<TLyricSymbolList>();
  }
  TLyricSymbolList& list = *lyrics[track];
  if (list.empty()) {
    if (!hasText) return;
    list.push_back(std::make_unique<TLyricSymbol>(t, shown));
    changed = list.back().get();
  }
  for (size_t j = 0; changed == nullptr && j < list.size(); ++j) {
    if (list[j]->StartTime() < t) {
      if (j + 1 == list.size() && hasText) {
        list.push_back(std::make_unique<TLyricSymbol>(t, shown));
        changed = list.back().get();
      }
      continue;
    }
    if (list[j]->StartTime() == t) {
      if (hasText) {
        list[j]->SetText(shown);
        changed = list[j].get();
      } else {
        list[j]->SetText(QString());
        removed = std::move(list[j]);
        list.erase(list.begin() + std::ptrdiff_t(j));
        changed = removed.get();
      }
    } else if (hasText) {
      changed =
          list.insert(list.begin() + std::ptrdiff_t(j), std::make_unique<TLyricSymbol>(t, shown))
              ->get();
    }
    break;
  }
  if (changed == nullptr) return;
  staff.SaveALyric(*changed);
  // The staff is painted again as a build paints it: a wider lyric that stood there leaves no
  // ink beside the new one, and the position bar saves the new pixels.
  panel_.RepaintStaff(staffNumber);
}

bool TSheetLyricEditor::SaveMidiFile() {
  TMidiFile* file = panel_.Notes().MidiFile();
  if (file == nullptr) return false;
  if (const std::optional<QString> notKept = file->LyricsNotKeptMessage(); notKept && host_)
    host_->ShowWarning(*notKept, {});
  QString reason;
  if (!file->Write(file->FileName(), &reason)) {
    if (host_) host_->ShowWarning(QStringLiteral("Error, saving MIDI file."), reason);
    return false;
  }
  panel_.Notes().SetCounterEdited(0);
  return true;
}

bool TSheetLyricEditor::SaveAsMidiFile(const QString& Filename) {
  TMidiFile* file = panel_.Notes().MidiFile();
  if (file == nullptr) return false;
  QString reason;
  if (!file->Write(Filename, &reason)) {
    if (host_) host_->ShowWarning(QStringLiteral("Error, saving MIDI file."), reason);
    return false;
  }
  file->SetFileName(Filename);
  panel_.Notes().SetCounterEdited(0);
  return true;
}

}  // namespace clefwarden
