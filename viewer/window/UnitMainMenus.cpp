// The View, Track and Notes menus of the main window: their fixed items, and the items built
// for each opened file (one per track, the file's own time signature and measure lengths).
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "viewer/notation/TimeSignature.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/window/MenuRules.h"
#include "viewer/window/RadioGroup.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

namespace {

// Builds the three menus once and refits them to the song at hand. BuildViewMenus must run before
// BuildTrackMenu, which wires an item the first one made. SetupFileMenus needs ScoreMidiFile: it
// resets the menus, deletes the last song's items and adds new ones, and ApplyOptionsToMenus can
// then pick among them. Choices that exclude one another sit in radio groups, where an item is
// found by its integer tag. The clean-up goes by position, so an item added to a fixed part must
// also be counted in the numbers passed to TrackItems.
QMenu* SubMenu(QMenu* parent, const char* name, const QString& caption) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  menu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Item"));
  return menu;
}

QAction* Item(QMenu* menu, const char* name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QLatin1String(name));
  return item;
}

// A track without a lyrics list and one whose list is empty count the same. The null test must
// come first, as the second test dereferences the list.
bool HoldsLyrics(const TMidiTrack& track) {
  return track.Lyrics() && !track.Lyrics()->empty();
}

}  // namespace

void TFormMain::BuildViewMenus() {
  MenuView = menuBar()->addMenu(QStringLiteral("View"));
  MenuView->setObjectName(QStringLiteral("MenuView"));
  MenuSelectRatio = SubMenu(MenuView, "MenuSelectRatio", QStringLiteral("Zoom"));
  // The checked step too brings the sheet back to its scale when the window's width moved it.
  ZoomItems = new TRadioGroup(
      this, [this](QAction* item) { MenuScaleClick(item); },
      [this](QAction* item) { MenuScaleClick(item); });
  // Makes six steps, 100, 120 and so on to 200. The tag is the percentage and also ends the object
  // name, as in "Menu120".
  for (int tag = 100; tag <= 200; tag += 20)
    ZoomItems->Add(MenuSelectRatio, QString::number(tag) + QStringLiteral(" %"), tag,
                   QStringLiteral("Menu") + QString::number(tag));
  ZoomItems->Check(ZoomItems->ByTag(100));

  menuShowToolPanel = Item(MenuView, "menuShowToolPanel", captions::kHideToolPanel);
  connect(menuShowToolPanel, &QAction::triggered, this, &TFormMain::menuShowToolPanelClick);
  // Not connected here: BuildTrackMenu wires it together with its twin in the Track menu.
  MenuViewTrWithLyrics =
      Item(MenuView, "MenuViewTrWithLyrics", QStringLiteral("View tracks with lyrics"));
  MenuHideMeasuresWithoutLyrics =
      Item(MenuView, "MenuHideMeasuresWithoutLyrics", captions::kHideMeasures);
  MenuHideMeasuresWithoutLyrics->setEnabled(false);
  connect(MenuHideMeasuresWithoutLyrics, &QAction::triggered, this,
          &TFormMain::MenuHideMeasuresWithoutLyricsClick);
  MenuShowMeasureNumbers = Item(MenuView, "MenuShowMeasureNumbers", captions::kShowNumbers);
  connect(MenuShowMeasureNumbers, &QAction::triggered, this,
          &TFormMain::MenuShowMeasureNumbersClick);

  MenuMeasuresPerStaff =
      SubMenu(MenuView, "MenuMeasuresPerStaff", QStringLiteral("Max measures per staff"));
  // The entry in the parent menu is the submenu's menuAction(), so that is what gets hidden; the
  // QMenu itself is the popup.
  MenuMeasuresPerStaff->menuAction()->setVisible(false);
  MeasuresPerStaffItems =
      new TRadioGroup(this, [this](QAction* item) { MenuStaffMeasuresClick(item); });
  // Tag 0 means no limit and is the choice at the start; the loop below adds the real limits, 2 to
  // 10.
  MeasuresPerStaffItems->Check(
      MeasuresPerStaffItems->Add(MenuMeasuresPerStaff, QStringLiteral("No limit"), 0));
  for (int tag = 2; tag <= 10; ++tag)
    MeasuresPerStaffItems->Add(MenuMeasuresPerStaff, QStringLiteral("%1").arg(tag, 2), tag);

  // These two items stand directly in the View menu, yet exclude each other through their group.
  NoteSizeItems = new TRadioGroup(this, [this](QAction* item) { MenuSmall_LargeNoteClick(item); });
  MenuSmallNote = NoteSizeItems->Add(MenuView, QStringLiteral("Small notes"), 0,
                                     QStringLiteral("MenuSmallNote"));
  MenuLargeNote = NoteSizeItems->Add(MenuView, QStringLiteral("Large notes"), 1,
                                     QStringLiteral("MenuLargeNote"));
  NoteSizeItems->Check(MenuSmallNote);
}

void TFormMain::BuildTrackMenu() {
  MenuTrack = menuBar()->addMenu(QStringLiteral("Track"));
  MenuTrack->setObjectName(QStringLiteral("MenuTrack"));
  menuSelectViewedTrack =
      SubMenu(MenuTrack, "menuSelectViewedTrack", QStringLiteral("Show tracks"));
  MenuLyricsTrackOnly =
      Item(menuSelectViewedTrack, "MenuLyricsTrackOnly", QStringLiteral("View tracks with lyrics"));
  MenuSelectAllTracks =
      Item(menuSelectViewedTrack, "MenuSelectAllTracks", QStringLiteral("View all tracks"));
  MenuHideAllTracks =
      Item(menuSelectViewedTrack, "MenuHideAllTracks", QStringLiteral("Hide all tracks"));
  // The separator is an action too: three items and this one make the 4 that RemoveTrackMenuItems
  // skips.
  menuSelectViewedTrack->addSeparator();
  connect(MenuSelectAllTracks, &QAction::triggered, this, &TFormMain::MenuSelectAllTracksClick);
  connect(MenuHideAllTracks, &QAction::triggered, this, &TFormMain::MenuHideAllTracksClick);
  // Both lyric-track items are one command that toggles both; the click's own toggle is
  // taken back first, so the command sees the state before the click.
  for (QAction* item : {MenuViewTrWithLyrics, MenuLyricsTrackOnly}) {
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, item](bool checked) {
      // setChecked() emits toggled() but not triggered(), so taking the toggle back does not run
      // this handler again.
      item->setChecked(!checked);
      MenuLyricsTrackOnlyClick();
    });
  }

  MenuChangeTrInstr =
      Item(MenuTrack, "MenuChangeTrInstr", QStringLiteral("Change track instrument"));
  connect(MenuChangeTrInstr, &QAction::triggered, this, &TFormMain::MenuChangeTrInstrClick);

  menuSelectMutedTrack = SubMenu(MenuTrack, "menuSelectMutedTrack", QStringLiteral("Mute tracks"));
  MenuMuteAllTracks =
      Item(menuSelectMutedTrack, "MenuMuteAllTracks", QStringLiteral("Mute all tracks"));
  MenuUnmuteAllTracks =
      Item(menuSelectMutedTrack, "MenuUnmuteAllTracks", QStringLiteral("Unmute all tracks"));
  // Two items and the separator make the 3 fixed actions that RemoveTrackMenuItems skips.
  menuSelectMutedTrack->addSeparator();
  connect(MenuMuteAllTracks, &QAction::triggered, this, &TFormMain::MenuMuteAllTracksClick);
  connect(MenuUnmuteAllTracks, &QAction::triggered, this, &TFormMain::MenuUnmuteAllTracksClick);
}

void TFormMain::BuildNotesMenu() {
  MenuNotes = menuBar()->addMenu(QStringLiteral("Notes"));
  MenuNotes->setObjectName(QStringLiteral("MenuNotes"));
  MenuKey = SubMenu(MenuNotes, "MenuKey", QStringLiteral("Key signature"));
  BuildKeyMenu();

  MenuTimeSig = SubMenu(MenuNotes, "MenuTimeSig", QStringLiteral("Time signature"));
  MenuTimeSig->menuAction()->setVisible(false);
  TimeSigItems = new TRadioGroup(this, [this](QAction* item) { OnChangeTimeSignature(item); });
  // BuildTimeSigMenu takes these two by position, 3/4 at 0 and 4/4 at 1, and a song's own
  // signature follows at 2. Their order must stay.
  TimeSigItems->Add(MenuTimeSig, QStringLiteral("3/4"), 0);
  TimeSigItems->Add(MenuTimeSig, QStringLiteral("4/4"), 1);

  MenuTranspose = SubMenu(MenuNotes, "MenuTranspose", QStringLiteral("Transpose"));
  TransposeItems = new TRadioGroup(this, [this](QAction* item) { MenuTransposeClick(item); });
  // The menu runs from Up 12 down to Up 1, then Default, then Down 1 to Down 12. The tags fall
  // from 12 through 0 to -12, so a tag is the signed transposition that ApplyOptionsToMenus looks
  // up.
  for (int n = 12; n >= 1; --n)
    TransposeItems->Add(MenuTranspose, QStringLiteral("Up ") + QString::number(n), n,
                        QStringLiteral("MenuUp") + QString::number(n));
  TransposeItems->Check(TransposeItems->Add(MenuTranspose, QStringLiteral("Default"), 0,
                                            QStringLiteral("MenuPitchDefault")));
  for (int n = 1; n <= 12; ++n)
    TransposeItems->Add(MenuTranspose, QStringLiteral("Down ") + QString::number(n), -n,
                        QStringLiteral("MenuDown") + QString::number(n));

  MenuMeasureLength = SubMenu(MenuNotes, "MenuMeasureLength", QStringLiteral("Measure length"));
  MenuMeasureLength->menuAction()->setVisible(false);
  MeasureLengthItems =
      new TRadioGroup(this, [this](QAction* item) { OnMeasureLengthChange(item); });
  // The 480 stands until BuildMeasureLengthMenu gives this same item the song's own length.
  MenuDefaultLength = MeasureLengthItems->Add(MenuMeasureLength, MeasureLengthCaption(480, true),
                                              480, QStringLiteral("MenuDefaultLength"));
  MeasureLengthItems->Check(MenuDefaultLength);
  // The default item and this separator are the 2 fixed actions that BuildMeasureLengthMenu keeps.
  MenuMeasureLength->addSeparator();

  MenuCombineNotes =
      SubMenu(MenuNotes, "MenuCombineNotes", QStringLiteral("Combine notes within interval"));
  MenuCombineNotes->menuAction()->setVisible(false);
  CombineItems = new TRadioGroup(this, [this](QAction* item) { OnCombineIntervalClick(item); });
  for (int tag = 20; tag <= 100; tag += 20) {
    QString caption = QString::number(tag) + QStringLiteral(" milliseconds");
    // The caption and the check both go by tag 40, so a new default has to change in both tests.
    if (tag == 40) caption += QStringLiteral(" (Default)");
    QAction* item = CombineItems->Add(MenuCombineNotes, caption, tag);
    if (tag == 40) CombineItems->Check(item);
  }

  menuShowNoteName = SubMenu(MenuNotes, "menuShowNoteName", QStringLiteral("Show note name"));
  NoteNameItems = new TRadioGroup(this, [this](QAction* item) { OnChangeNoteLettes(item); });
  // A name's index is its tag, so the order here matters and the loop's bound of 6 must match the
  // number of names.
  const char* const names[] = {"None",          "Letters",        "Do-Re-Mi", "Movable Do-Re-Mi",
                               "Fixed numbers", "Movable numbers"};
  for (int tag = 0; tag < 6; ++tag) {
    QAction* item = NoteNameItems->Add(menuShowNoteName, QLatin1String(names[tag]), tag);
    // Tags 0 to 2 are shown; 3 to 5 are in the group but hidden at first.
    item->setVisible(tag < 3);
  }
  NoteNameItems->Check(NoteNameItems->ByTag(0));
}

void TFormMain::BuildKeyMenu() {
  KeyItems = new TRadioGroup(this, [this](QAction* item) { OnKeyChange(item); });
  // Tag -1 marks the default key; ApplyOptionsToMenus looks it up by that number.
  KeyItems->Check(
      KeyItems->Add(MenuKey, QStringLiteral("Default"), -1, QStringLiteral("MenuKeyDefault")));
  MenuKey->addSeparator();
  for (const int tag : kKeyTags) KeyItems->Add(MenuKey, KeyCaption(tag), tag);
}

QList<QAction*> TFormMain::TrackItems(QMenu* menu, int fixed) const {
  // Returns a copy of the list, so callers can delete the actions while they loop over it. A menu
  // with nothing beyond its fixed part gives an empty list.
  return menu->actions().mid(fixed);
}

void TFormMain::SetupFileMenus(const TMidiOptions& Options, int& Viewed) {
  // The reset comes first, because the lyrics-only state it clears is read further down when the
  // viewed tracks are chosen.
  EnableFileMenus();
  MenuExitLyricsEditing->setEnabled(false);
  RemoveTrackMenuItems();
  const std::vector<TMidiTrack>& tracks = ScoreMidiFile->Tracks();

  FillLyricTrackItems();  // the lyric editing's track items, and the lyrics track

  // Viewed is an output: it starts again at zero here and ends as the number of checked track
  // items.
  Viewed = 0;
  const bool lyricsOnly = MenuLyricsTrackOnly->isChecked();
  for (size_t i = 0; i < tracks.size(); ++i) {
    QAction* item = menuSelectViewedTrack->addAction(TrackCaption(int(i), tracks[i]));
    item->setCheckable(true);
    item->setData(int(i));
    // With lyrics-only on, the lyrics decide; otherwise Options.tracks does, and a track past its
    // end is not viewed. For three tracks and the options {true, false}, track 0 is checked,
    // tracks 1 and 2 are not, and Viewed ends at 1.
    const bool viewed =
        lyricsOnly ? HoldsLyrics(tracks[i]) : (i < Options.tracks.size() && Options.tracks[i]);
    item->setChecked(viewed);
    if (viewed) ++Viewed;
    // The lambda keeps a bare pointer to the item. That holds because the item is also the sender,
    // so deleting it ends the connection.
    connect(item, &QAction::triggered, this, [this, item] { MenuViewTrackClick(item); });
  }
  for (size_t i = 0; i < tracks.size(); ++i) {
    QAction* item = menuSelectMutedTrack->addAction(TrackCaption(int(i), tracks[i]));
    item->setCheckable(true);
    item->setData(int(i));
    // A track past the end of Options.mute starts unmuted.
    item->setChecked(i < Options.mute.size() && Options.mute[i]);
    connect(item, &QAction::triggered, this, [this, item] { MenuMuteTrackClick(item); });
  }
  BuildTimeSigMenu();
  BuildMeasureLengthMenu();
}

void TFormMain::RemoveTrackMenuItems() {
  const QList<QAction*> signatures = TimeSigItems->actions();
  // At most one signature is added per song, and it sits at index 2 behind the two fixed ones.
  if (signatures.size() > 2) TimeSigItems->Remove(signatures.at(2));
  RemoveLyricTrackItems();
  // Deleting a QAction also takes it out of its menu, so no separate removal is needed.
  for (QAction* item : TrackItems(menuSelectViewedTrack, 4)) delete item;
  for (QAction* item : TrackItems(menuSelectMutedTrack, 3)) delete item;
}

void TFormMain::EnableFileMenus() {
  // The view choices go back to their starting state before the menus open up, so a new song does
  // not inherit those of the last one.
  NoteNameItems->Check(NoteNameItems->ByTag(0));
  SetLyricsTrackOnly(false);
  SetHideMeasures(false, false);
  MenuShowMeasureNumbers->setText(captions::kShowNumbers);
  MenuShowMeasureNumbers->setEnabled(true);
  for (QAction* a : {MenuChangeTrInstr, MenuEditTrLyrics->menuAction(), MenuTrack->menuAction(),
                     MenuNotes->menuAction(), menuSave, menuSaveAs, menuPrint, menuCloseFile})
    a->setEnabled(true);
  // BuildTransport makes this menu, not the builders here, hence the null test.
  if (MenuActions) MenuActions->setEnabled(true);
}

void TFormMain::DisableFileMenus() {
  MenuShowMeasureNumbers->setText(captions::kShowNumbers);
  MenuShowMeasureNumbers->setEnabled(false);
  // Disabling a menuAction() shuts the whole menu at its title, so the items inside Track and
  // Notes keep their own state.
  for (QAction* a : {menuSave, menuSaveAs, menuCloseFile, menuPrint, MenuChangeTrInstr,
                     MenuEditTrLyrics->menuAction(), MenuExitLyricsEditing, MenuViewTrWithLyrics,
                     MenuTrack->menuAction(), MenuNotes->menuAction()})
    a->setEnabled(false);
  if (MenuActions) MenuActions->setEnabled(false);
}

void TFormMain::ApplyOptionsToMenus(const TMidiOptions& Options) {
  // A transposition without an item, or one already checked, changes nothing, and the player is
  // not called either.
  if (QAction* pitch = TransposeItems->ByTag(Options.transpose); pitch && !pitch->isChecked()) {
    TransposeItems->Check(pitch);
    if (MidiPlayer) MidiPlayer->SetPitch(Options.transpose);
  }
  if (Options.time) {
    const QString fraction =
        TimeSigCaption(Options.time->Numerator(), Options.time->Denominator(), false);
    for (QAction* item : TimeSigItems->actions()) {
      // The song's own item has a caption made with the flag true, so the fraction is looked for
      // inside the text and not compared with all of it. The first match wins.
      if (!item->text().contains(fraction)) continue;
      TimeSigItems->Check(item);
      break;
    }
  }
  // The key returns to Default whatever the options hold.
  KeyItems->Check(KeyItems->ByTag(-1));
  CombineItems->Check(CombineItems->ByTag(Options.combineInterval));
}

void TFormMain::BuildTimeSigMenu() {
  const QList<QAction*> items = TimeSigItems->actions();
  QAction* threeFour = items.at(0);
  QAction* fourFour = items.at(1);
  // The last song may have marked one of these as its own, so both plain captions are restored
  // first.
  threeFour->setText(QStringLiteral("3/4"));
  fourFour->setText(QStringLiteral("4/4"));
  const std::optional<TTimeSignature>& time = ScoreMidiFile->Time();
  const int numerator = time ? time->Numerator() : 4;
  const int denominator = time ? time->Denominator() : 4;
  // A song without a signature counts as 4/4. A song in 3/4 or 4/4 reuses its fixed item; 6/8
  // fails on the denominator and 2/4 on the numerator, so these get a third item with tag 2.
  if (denominator == 4 && (numerator == 3 || numerator == 4)) {
    QAction* own = numerator == 3 ? threeFour : fourFour;
    own->setText(TimeSigCaption(numerator, denominator, true));
    TimeSigItems->Check(own);
    return;
  }
  threeFour->setChecked(false);
  fourFour->setChecked(false);
  // RemoveTrackMenuItems must have run before this, or a second added signature would land at
  // index 3, where the clean-up does not look.
  TimeSigItems->Check(
      TimeSigItems->Add(MenuTimeSig, TimeSigCaption(numerator, denominator, true), 2));
}

void TFormMain::BuildMeasureLengthMenu() {
  const std::optional<TTimeSignature>& time = ScoreMidiFile->Time();
  const int measure = time ? time->Measure() : 480;
  MenuDefaultLength->setText(MeasureLengthCaption(measure, true));
  // The tag follows the caption, so choosing the default item stands for this song's length and
  // not for the 480 it was built with.
  MenuDefaultLength->setData(measure);
  MeasureLengthItems->Check(MenuDefaultLength);
  for (QAction* item : TrackItems(MenuMeasureLength, 2)) MeasureLengthItems->Remove(item);
  // The guesses depend on whether measures are being hidden, so the list fits the state at the
  // time of this call.
  for (const int32_t length : ScoreMidiFile->GuessMeasureLength(HideMeasuresOn()))
    MeasureLengthItems->Add(MenuMeasureLength, MeasureLengthCaption(length, false), length);
}

}  // namespace clefwarden
