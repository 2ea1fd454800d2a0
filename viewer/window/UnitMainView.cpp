// The commands of the View, Track and Notes menus and "Reset settings": each turns the menus'
// state into fresh display options and rebuilds the sheet, or changes what the player plays.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

#include "ui/DialogService.h"
#include "ui/WindowPlacement.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/notation/TimeSignature.h"
#include "viewer/playback/MidiFile3.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/window/MenuRules.h"
#include "viewer/window/RadioGroup.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

namespace {

// The tag of the checked item is the option's value itself, so GetOptionsFromMenus can copy it
// straight into an int option.
int CheckedTag(const TRadioGroup* group) {
  return TRadioGroup::TagOf(group->checkedAction());
}

}  // namespace

// --- State kept in the menus ---

bool TFormMain::HideMeasuresOn() const {
  // The caption names what the next click will do, so the item reading "view" means the measures
  // without lyrics are hidden now. The caption is the only record of this state.
  return MenuHideMeasuresWithoutLyrics->text() == captions::kViewMeasures;
}

// Read the same way: the item offers to hide the numbers only while they are shown.
bool TFormMain::MeasureNumbersOn() const {
  return MenuShowMeasureNumbers->text() == captions::kHideNumbers;
}

// The two flags are independent: the item can be greyed out without touching the state, or change
// state while staying enabled.
void TFormMain::SetHideMeasures(bool on, bool enabled) {
  MenuHideMeasuresWithoutLyrics->setText(on ? captions::kViewMeasures : captions::kHideMeasures);
  MenuHideMeasuresWithoutLyrics->setEnabled(enabled);
}

// Two menu items show the same state, so both ticks are set together here and never one alone.
void TFormMain::SetLyricsTrackOnly(bool checked) {
  MenuViewTrWithLyrics->setChecked(checked);
  MenuLyricsTrackOnly->setChecked(checked);
}

// Leaves the lyrics-only view. Commands that pick tracks by hand call it before RebuildSheet,
// because the rebuild reads the caption it resets.
void TFormMain::ResetTrackView() {
  SetLyricsTrackOnly(false);
  SetHideMeasures(false, false);
}

void TFormMain::HideEditor() {
  MemoTxt->hide();
}

void TFormMain::ShowInformation(const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Message"), text, QMessageBox::Ok, this);
  ui::Dialogs().ExecModal(box, text);
}

// --- Options and the sheet ---

TFormMain::TMenuOptions TFormMain::GetOptionsFromMenus() const {
  // With no file loaded both pointers of the result stay null, which is why RebuildSheet checks
  // for the file before asking.
  TMenuOptions made;
  if (!ScoreMidiFile) return made;
  made.options = std::make_unique<TMidiOptions>(*ScoreMidiFile);
  TMidiOptions& options = *made.options;
  // Every track's items count, however many tracks the file has.
  const QList<QAction*> shown = TrackItems(menuSelectViewedTrack, 4);
  // Item i of each menu stands for track i of the file.
  const QList<QAction*> muted = TrackItems(menuSelectMutedTrack, 3);
  for (size_t i = 0; i < options.tracks.size(); ++i) {
    // A track with no menu item keeps the value the TMidiOptions constructor gave it, and the size
    // check keeps at() within the list.
    if (qsizetype(i) < shown.size()) options.tracks[i] = shown.at(qsizetype(i))->isChecked();
    if (qsizetype(i) < muted.size()) options.mute[i] = muted.at(qsizetype(i))->isChecked();
  }
  options.showLyricsIntervalOnly = HideMeasuresOn();
  options.showMeasures = MeasureNumbersOn();
  options.largeNoteSize = MenuLargeNote->isChecked();
  options.numMeasuresPerStaff = CheckedTag(MeasuresPerStaffItems);
  options.showNoteLetters = CheckedTag(NoteNameItems);
  options.transpose = CheckedTag(TransposeItems);

  // The options hold a bare pointer to a signature owned by the result, so the two must travel
  // together. The argument is built in full before the call, so a reference to the signature being
  // replaced is still good while its values are read; the assignment then frees it and the pointer
  // is moved on at once.
  auto replaceTime = [&made](std::unique_ptr<TTimeSignature> time) {
    made.time = std::move(time);
    made.options->time = made.time.get();
  };
  const QAction* signature = TimeSigItems->checkedAction();
  // The default item is ruled out first because its text may also contain "3/4" or "4/4", and it
  // must leave the file's own signature in place.
  if (options.time && signature && !signature->text().contains(QStringLiteral("(Default)"))) {
    const TTimeSignature& now = *options.time;
    if (signature->text().contains(QStringLiteral("3/4")))
      replaceTime(std::make_unique<TTimeSignature>(3, 4, now.Quarter(), now.Tempo()));
    else if (signature->text().contains(QStringLiteral("4/4")))
      replaceTime(std::make_unique<TTimeSignature>(4, 4, now.Quarter(), now.Tempo()));
  }
  // This runs after the signature choice and so scales whichever signature is now in force, the
  // file's or the one just made.
  if (const QAction* length = MeasureLengthItems->checkedAction(); length && options.time) {
    const TTimeSignature& now = *options.time;
    // The measure is resized by scaling the quarter and keeping the numerator and denominator.
    // With a quarter of 480, a measure of 1920 and a chosen length of 960, the new quarter is 480
    // * 960 / 1920 = 240. The product is taken in 64 bits because it can exceed 32, and a measure
    // of zero would divide by zero, so the quarter is then kept.
    const int64_t quarter =
        now.Measure() > 0 ? int64_t{now.Quarter()} * TRadioGroup::TagOf(length) / now.Measure()
                          : now.Quarter();
    replaceTime(std::make_unique<TTimeSignature>(now.Numerator(), now.Denominator(),
                                                 int32_t(quarter), now.Tempo()));
  }

  // Minus one stands for no chosen key. It remains when nothing is checked or when the checked
  // item is one of the first two entries of the menu, which are not converted to a key.
  options.key = -1;
  if (const QAction* key = KeyItems->checkedAction(); key && MenuKey->actions().indexOf(key) >= 2)
    options.key = KeyNoteScale(TRadioGroup::TagOf(key));
  options.isLyricsEditing = bIsLyricsEditing;
  options.combineInterval = CheckedTag(CombineItems);
  return made;
}

void TFormMain::RebuildSheet() {
  if (!ScoreMidiFile) return;
  TMenuOptions next = GetOptionsFromMenus();
  // The sheet reads the options in force while it clears its old layout: they are freed only
  // once it has the new ones.
  // While lyrics are edited the edits stay pending in the file's model, to be written (and
  // recorded as a step of the history) when editing ends.
  // Only the file the sheet edits has its edits: a sheet given another file builds afresh.
  if (bIsLyricsEditing && MusicNotes->Notes().MidiFile() == ScoreMidiFile.get())
    MusicNotes->Notes().RebuildKeepingEdits(next.options.get());
  else
    MusicNotes->Notes().BuildScoreSheet(ScoreMidiFile.get(), next.options.get());
  // After the swaps next holds the previous options and signature and frees them on return. Both
  // members are swapped because the options may point into the signature.
  std::swap(SheetOptions, next.options);
  std::swap(SheetTimeSig, next.time);
}

// Draws over the sheet's image, so it has to follow RebuildSheet, not precede it. It also turns
// the hide-measures item off and greys it, since no track has lyrics to select measures by.
void TFormMain::ShowNoLyricsBanner() {
  TSheetImage* image = MusicNotes->SheetImage();
  image->SetImageSize(image->width(), 170);
  image->SetView(0, 170);
  image->DrawOnSurface([image](QPainter& painter) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 50, image->width(), 40), Qt::AlignHCenter | Qt::AlignVCenter,
                     captions::kNoLyricTracks);
  });
  SetHideMeasures(false, false);
}

void TFormMain::ClearSheetImage() {
  TSheetImage* image = MusicNotes->SheetImage();
  image->SetImageSize(image->width(), 90);
}

// Only the width follows the zoom. When WorkAreaWidth is set it supplies the room available, and
// the window is not fitted to the screen here.
void TFormMain::FitWindowToZoom(double Zoom) {
  if (WindowZoom(width(), iSideWidth) == Zoom) return;
  resize(ZoomedWidth(Zoom), height());
  if (!WorkAreaWidth) KeepInsideScreen();
}

// resize() takes the size without the frame, so the frame's width is taken off the screen's. With
// no screen to ask, the current width serves as the limit.
int TFormMain::ZoomedWidth(double Zoom) const {
  const int frame = frameGeometry().width() - width();
  const int workArea = WorkAreaWidth ? WorkAreaWidth()
                       : screen()    ? screen()->availableGeometry().width() - frame
                                     : width();
  // Never below the width the window opened with, nor the narrowest its controls allow.
  const int narrowest = std::max({iMinWidth, minimumWidth(), minimumSizeHint().width()});
  return ZoomedWindowWidth(Zoom, iSideWidth, workArea, narrowest);
}

void TFormMain::KeepInsideScreen() {
  const QScreen* on = screen();
  if (!on) return;
  const QRect area = on->availableGeometry();
  const QSize frame = frameGeometry().size() - size();
  const QSize most = area.size() - frame;
  if (width() > most.width() || height() > most.height())
    resize(std::min(width(), most.width()), std::min(height(), most.height()));
  // Read again after the resize, since the position must be worked out from the new outer size.
  const QRect outer = frameGeometry();
  QPoint at = outer.topLeft();
  // QRect::right() is the last pixel inside, hence the + 1. On an area from 0 to 1919, a window
  // 1000 wide may start no further right than 920, so one at 1200 moves to 920. The outer max lets
  // the left edge win if the window is still wider than the area.
  at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())));
  at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
  if (at != outer.topLeft()) move(at);
}

void TFormMain::GetTitleFont(QString& Font_Name, int& Font_Size, int& Font_style,
                             bool& bAntialiasing) {
  MusicNotes->GetTitleFont(Font_Name, Font_Size, Font_style, bAntialiasing);
}

void TFormMain::SetTitleFont(const QString& Font_Name, int Font_Size, int Font_style,
                             bool bAntialiasing) {
  MusicNotes->SetTitleFont(Font_Name, Font_Size, Font_style, bAntialiasing);
  RebuildSheet();
}

void TFormMain::GetLettersFont(QString& Font_Name, int& Font_Size, int& Font_style,
                               bool& bAntialiasing) {
  MusicNotes->GetLettersFont(Font_Name, Font_Size, Font_style, bAntialiasing);
}

void TFormMain::SetLettersFont(const QString& Font_Name, int Font_Size, int Font_style,
                               bool bAntialiasing) {
  MusicNotes->SetLettersFont(Font_Name, Font_Size, Font_style, bAntialiasing);
  RebuildSheet();
}

// Returns false when no item exists for the value or when it is already checked, and true once the
// item has been triggered. Going through the item keeps the menu as the one place where the
// transposition is held.
bool TFormMain::SetPitch(int UpDownVal) {
  // The name is built from the sign and size: 3 looks for MenuUp3, -2 for MenuDown2 and 0 for
  // MenuPitchDefault.
  const QString name = UpDownVal == 0  ? QStringLiteral("MenuPitchDefault")
                       : UpDownVal > 0 ? QStringLiteral("MenuUp") + QString::number(UpDownVal)
                                       : QStringLiteral("MenuDown") + QString::number(-UpDownVal);
  QAction* item = MenuTranspose->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
  if (!item || item->isChecked()) return false;
  item->trigger();
  return true;
}

// --- View menu ---

void TFormMain::MenuScaleClick(QAction* Sender) {
  // The tag is the zoom in percent, so 150 asks for a factor of 1.5.
  const int tag = TRadioGroup::TagOf(Sender);
  // The checked step again does something only when the sheet is not at its scale and the window
  // can still take it there.
  if (tag == ZoomTag && (MusicNotes->Zoom() == tag / 100.0 || width() == ZoomedWidth(tag / 100.0)))
    return;
  const bool indicator = !sLastMidiPath.isEmpty();
  if (indicator) StartProgress();
  ZoomItems->Check(Sender);
  // FitWindowToZoom may shrink the height through KeepInsideScreen, while a zoom step is meant to
  // change the width alone, so the height is put back afterwards.
  const int keptHeight = height();
  FitWindowToZoom(tag / 100.0);
  ZoomTag = tag;
  resize(width(), keptHeight);
  if (indicator) EndProgress(sLastMidiPath);
}

void TFormMain::menuShowToolPanelClick() {
  // As with the measure items, the caption offers the next action: "hide" is shown while the panel
  // is visible.
  const bool hide = menuShowToolPanel->text() == captions::kHideToolPanel;
  // The sheet takes the panel's room, or gives it back, through the window's column.
  ButtonsPanel->setVisible(!hide);
  menuShowToolPanel->setText(hide ? captions::kViewToolPanel : captions::kHideToolPanel);
}

void TFormMain::MenuLyricsTrackOnlyClick() {
  HideEditor();
  const bool indicator = !sLastMidiPath.isEmpty();
  if (indicator) StartProgress();
  if (LyricsTrackNr == -1) {
    // The progress display is closed before the modal message, which would otherwise hold it open
    // until the user answers.
    if (indicator) EndProgress(sLastMidiPath);
    ShowInformation(captions::kNoLyricTracks);
    return;
  }
  // The new state is worked out here, so the tick is taken to show the state before the click,
  // unlike in MenuViewTrackClick.
  const bool now = !MenuLyricsTrackOnly->isChecked();
  SetLyricsTrackOnly(now);
  if (now) {
    MenuHideMeasuresWithoutLyrics->setEnabled(true);
    int ticked = 0;
    const QList<QAction*> items = TrackItems(menuSelectViewedTrack, 4);
    for (qsizetype i = 0; i < items.size(); ++i) {
      const TMidiTrack& track = ScoreMidiFile->Tracks()[size_t(i)];
      // A track may have no lyrics list at all or an empty one; both count as having no lyrics.
      const bool lyrics = track.Lyrics() && !track.Lyrics()->empty();
      items.at(i)->setChecked(lyrics);
      if (lyrics) ++ticked;
    }
    RebuildSheet();
    if (ticked == 0) ShowNoLyricsBanner();
  } else {
    // The sheet follows when it showed only the measures with lyrics.
    const bool wasHiding = HideMeasuresOn();
    // The old state is read before this call, which overwrites the caption it is read from. The
    // track ticks set by the lyrics view are left as they are.
    SetHideMeasures(false, false);
    if (wasHiding) RebuildSheet();
  }
  SetPlayPosition(0, true, false);
  if (indicator) EndProgress(sLastMidiPath);
}

void TFormMain::MenuHideMeasuresWithoutLyricsClick() {
  HideEditor();
  if (!ScoreMidiFile) {
    ShowWarning(captions::kNoFile);
    return;
  }
  SetHideMeasures(!HideMeasuresOn(), MenuHideMeasuresWithoutLyrics->isEnabled());
  // The lengths are rebuilt before the sheet because GetOptionsFromMenus reads the checked length.
  BuildMeasureLengthMenu();
  RebuildSheet();
}

void TFormMain::MenuShowMeasureNumbersClick() {
  HideEditor();
  if (!ScoreMidiFile) return;
  const bool indicator = !sLastMidiPath.isEmpty();
  if (indicator) StartProgress();
  MenuShowMeasureNumbers->setText(MeasureNumbersOn() ? captions::kShowNumbers
                                                     : captions::kHideNumbers);
  RebuildSheet();
  if (indicator) EndProgress(sLastMidiPath);
}

void TFormMain::MenuStaffMeasuresClick(QAction* Sender) {
  HideEditor();
  // The group is updated first, as in the other commands of this kind: RebuildSheet takes no
  // arguments and sees only what the menus hold.
  MeasuresPerStaffItems->Check(Sender);
  RebuildSheet();
}

void TFormMain::MenuSmall_LargeNoteClick(QAction* Sender) {
  HideEditor();
  const bool indicator = !sLastMidiPath.isEmpty();
  if (indicator) StartProgress();
  NoteSizeItems->Check(Sender);
  RebuildSheet();
  if (indicator) EndProgress(sLastMidiPath);
}

// --- Track menu ---

void TFormMain::MenuSelectAllTracksClick() {
  HideEditor();
  const bool indicator = !sLastMidiPath.isEmpty();
  if (indicator) StartProgress();
  // setChecked does not emit triggered, and a single rebuild follows once all ticks and the lyrics
  // view are settled.
  for (QAction* item : TrackItems(menuSelectViewedTrack, 4)) item->setChecked(true);
  ResetTrackView();
  RebuildSheet();
  if (indicator) EndProgress(sLastMidiPath);
}

void TFormMain::MenuHideAllTracksClick() {
  for (QAction* item : TrackItems(menuSelectViewedTrack, 4)) item->setChecked(false);
  ResetTrackView();
  RebuildSheet();
  // Hiding every track is the one command here that brings the text box up; most others hide it.
  MemoTxt->show();
}

// Choosing a track by hand ends the lyrics-only view, so its ticks and caption are cleared before
// the sheet is rebuilt.
void TFormMain::MenuViewTrackClick(QAction* /*Sender: its click has toggled it*/) {
  ResetTrackView();
  RebuildSheet();
}

void TFormMain::MenuChangeTrInstrClick() {
  if (!ScoreMidiFile) {
    ShowWarning(captions::kNoFile);
    return;
  }
  if (!FormInstruments) return;
  // It opens over the window, not where the screen would put a window of its own.
  if (!FormInstruments->isVisible()) ui::CentreWhenShown(*FormInstruments, this);
  FormInstruments->show();
  FormInstruments->BtnSetDefaultClick();
}

// One track of the score can correspond to several in the player's file, whose numbering is its
// own, so each match is switched. Active is the opposite of muted.
void TFormMain::MutePlayerTrack(int index, bool muted) {
  if (!MidiFile2 || !ScoreMidiFile) return;
  for (const int t : PlayerTracksOf(*ScoreMidiFile, index, *MidiFile2))
    MidiFile2->GetTrack(t)->SetActive(!muted);
}

namespace {

// Silences notes already started, which switching a track off does not itself do here. Without a
// player or an output there is nothing to silence.
void AllNotesOff(player::TMidiPlayer3* player) {
  if (!player || !player->MidiOut()) return;
  try {
    player->MidiOut()->AllNotesOff();
  } catch (const std::exception&) {
    // A device that refuses leaves nothing sounding that it could stop.
  }
}

}  // namespace

void TFormMain::MenuMuteAllTracksClick() {
  // The ticks are set even with no player file, so the sheet's mute options still follow at the
  // next rebuild.
  for (QAction* item : TrackItems(menuSelectMutedTrack, 3)) item->setChecked(true);
  if (MidiFile2)
    for (int t = 0; t < MidiFile2->TrackCount(); ++t)
      if (MidiFile2->GetTrack(t)->Notes() > 0) MidiFile2->GetTrack(t)->SetActive(false);
  AllNotesOff(MidiPlayer.get());
}

// Works on the player's tracks directly instead of through MutePlayerTrack, so it also reaches
// those that match no menu item. Tracks without notes are passed over, as when muting.
void TFormMain::MenuUnmuteAllTracksClick() {
  for (QAction* item : TrackItems(menuSelectMutedTrack, 3)) item->setChecked(false);
  if (MidiFile2)
    for (int t = 0; t < MidiFile2->TrackCount(); ++t)
      if (MidiFile2->GetTrack(t)->Notes() > 0) MidiFile2->GetTrack(t)->SetActive(true);
  AllNotesOff(MidiPlayer.get());
}

void TFormMain::MenuMuteTrackClick(QAction* Sender) {
  // The click has toggled the item.
  const bool muted = Sender->isChecked();
  // The tag is the track's index in the score file, which MutePlayerTrack translates to the
  // player's.
  MutePlayerTrack(TRadioGroup::TagOf(Sender), muted);
  // Only muting needs the silence; on unmuting it would cut off the notes of the other tracks.
  if (muted) AllNotesOff(MidiPlayer.get());
}

// --- Notes menu ---

void TFormMain::OnKeyChange(QAction* Sender) {
  HideEditor();
  const bool indicator = !sLastMidiPath.isEmpty();
  if (indicator) StartProgress();
  KeyItems->Check(Sender);
  RebuildSheet();
  if (indicator) EndProgress(sLastMidiPath);
}

void TFormMain::OnChangeTimeSignature(QAction* Sender) {
  // The choice is recorded even when there is no file or signature to apply it to.
  TimeSigItems->Check(Sender);
  if (!ScoreMidiFile || !ScoreMidiFile->Time()) return;
  const TTimeSignature& own = *ScoreMidiFile->Time();
  const int tag = TRadioGroup::TagOf(Sender);
  // Tag 0 gives three quarters, tag 1 four, and other tags the file's own measure. With a quarter
  // of 480 these are 1440 and 1920.
  const int measure = tag == 0 ? own.Quarter() * 3 : tag == 1 ? own.Quarter() * 4 : own.Measure();
  MenuDefaultLength->setText(MeasureLengthCaption(measure, true));
  // The default length must match the new signature before the rebuild scales by it. In 3/4 with a
  // quarter of 480, a length of 1440 leaves the quarter at 480, while a leftover 1920 would
  // stretch it to 480 * 1920 / 1440 = 640.
  MenuDefaultLength->setData(measure);
  RebuildSheet();
}

void TFormMain::MenuTransposeClick(QAction* Sender) {
  HideEditor();
  const bool indicator = !sLastMidiPath.isEmpty();
  if (indicator) StartProgress();
  TransposeItems->Check(Sender);
  // The player gets the same tag that the sheet's options will read, so what is heard and what is
  // drawn shift together.
  if (MidiPlayer) MidiPlayer->SetPitch(TRadioGroup::TagOf(Sender));
  RebuildSheet();
  if (indicator) EndProgress(sLastMidiPath);
}

void TFormMain::OnMeasureLengthChange(QAction* Sender) {
  MeasureLengthItems->Check(Sender);
  RebuildSheet();
}

void TFormMain::OnCombineIntervalClick(QAction* Sender) {
  CombineItems->Check(Sender);
  RebuildSheet();
}

void TFormMain::OnChangeNoteLettes(QAction* Sender) {
  HideEditor();
  const bool indicator = !sLastMidiPath.isEmpty();
  if (indicator) StartProgress();
  NoteNameItems->Check(Sender);
  RebuildSheet();
  if (indicator) EndProgress(sLastMidiPath);
}

// --- Reset settings ---

void TFormMain::BtnResetClick() {
  // The player's bars are reset even with no file loaded; the remaining steps need one.
  ResetPlayerBars();
  if (!ScoreMidiFile) return;
  HideEditor();
  // These two handlers toggle, so each is called only when its state is on; an unconditional call
  // would switch it on instead. Each rebuilds the sheet itself.
  if (HideMeasuresOn()) MenuHideMeasuresWithoutLyricsClick();
  if (MeasureNumbersOn()) MenuShowMeasureNumbersClick();
  if (FormInstruments) FormInstruments->BtnSetDefaultClick();
  MenuUnmuteAllTracksClick();
  KeyItems->Check(KeyItems->ByTag(-1));
  TransposeItems->Check(TransposeItems->ByTag(0));
  // The group is set directly and not through MenuTransposeClick, so the player's pitch has to be
  // reset separately.
  if (MidiPlayer) MidiPlayer->SetPitch(0);
  NoteNameItems->Check(NoteNameItems->ByTag(0));
  // Needed for the key, transposition and note letters, which were only marked in their groups
  // above.
  RebuildSheet();
  // Editing ends after the rebuild, which until then keeps the pending lyrics edits.
  if (MenuExitLyricsEditing->isEnabled()) MenuExitLyricsEditing->trigger();
  SetPlayPosition(0, true, false);
}

}  // namespace clefwarden
