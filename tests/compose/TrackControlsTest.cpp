// The instrument, percussion-sound, note-entry, chord and keyboard-track controls, worked as a
// user works them, against the MIDI bytes they send and the song they play.
#include <functional>

#include "compose/TrackLists.h"
#include "midiexport/ExportSnapshot.h"
#include "tests/compose/TrackFixture.h"

namespace compose_test {
namespace {

using song::MainCellNr;
using test_support::SpinUntil;
using Strings = std::vector<std::string>;

TEST(TrackLists, ItemsReadAsTheBoxesShowThem) {
  const QStringList& instruments = compose::InstrumentItems();
  // The list index is the program number sent to the device, from 0, while the text counts from 1:
  // index 24 reads "25 ...".
  ASSERT_EQ(instruments.size(), 128);
  EXPECT_EQ(instruments.first(), "1 Acoustic Grand Piano");
  EXPECT_EQ(instruments.at(1), "2 Bright Acoustic Piano");
  EXPECT_EQ(instruments.at(4), "5 Rhodes Piano");
  EXPECT_EQ(instruments.at(24), "25 Acoustic Guitar (nylon)");
  EXPECT_EQ(instruments.at(25), "26 Acoustic Guitar (steel)");
  EXPECT_EQ(instruments.at(33), "34 Electric Bass (finger)");
  EXPECT_EQ(instruments.at(81), "82 Lead 2 (saw tooth)");
  EXPECT_EQ(instruments.last(), "128 Gunshot");

  const QStringList& drums = compose::PercussionItems();
  // One item for each key from 27 to 87, so an item's index is its key less 27. The lookups below
  // spell out that subtraction.
  ASSERT_EQ(drums.size(), 61);
  EXPECT_EQ(drums.first(), "27 Extra sound");
  EXPECT_EQ(drums.at(34 - 27), "34 Extra sound");
  EXPECT_EQ(drums.at(35 - 27), "35 Acoustic Bass Drum");
  EXPECT_EQ(drums.at(42 - 27), "42 Closed Hi-Hat");
  EXPECT_EQ(drums.at(48 - 27), "48 Hi Mid Tom");
  EXPECT_EQ(drums.at(81 - 27), "81 Open Triangle");
  EXPECT_EQ(drums.at(82 - 27), "82 Extra sound");
  EXPECT_EQ(drums.last(), "87 Extra sound");

  const QStringList& roots = compose::RootItems();
  // Eight octaves of twelve notes plus the closing C8 make 97 items. The index counts semitones
  // from C0, so C3 is at 3 * 12 = 36.
  ASSERT_EQ(roots.size(), 97);
  EXPECT_EQ(roots.first(), "C0");
  EXPECT_EQ(roots.at(1), "C0#/D0b");
  EXPECT_EQ(roots.at(10), "A0#/B0b");
  EXPECT_EQ(roots.at(36), "C3");
  EXPECT_EQ(roots.at(37), "C3#/D3b");
  EXPECT_EQ(roots.at(38), "D3");
  EXPECT_EQ(roots.last(), "C8");
  EXPECT_EQ(compose::KeyItems(), (QStringList{"Major", "Minor"}));
}

TEST_F(TrackControls, TheFormsBoxesHoldTheListsAndTheirHints) {
  for (int t = 1; t <= 4; ++t) {
    EXPECT_EQ(f->CBoxInstrTr[t]->count(), 128);
    EXPECT_EQ(f->CBoxRoot[t]->itemText(36), "C3");
    EXPECT_EQ(f->CBoxRoot[t]->toolTip(), "Root note");
    EXPECT_EQ(Key(t)->itemText(1), "Minor");
    EXPECT_EQ(Key(t)->toolTip(), "Key");
    EXPECT_EQ(f->SpBtnKeyBrd[t]->text(), "AddNote");
    EXPECT_EQ(f->SpBtnTrack[t]->text(), QStringLiteral("Track %1").arg(t));
    EXPECT_EQ(f->SpBtnTrack[t]->toolTip(), QStringLiteral("Show track %1 notes").arg(t));
  }
  EXPECT_EQ(f->BtnCh10->text(), "Percussion");
  EXPECT_EQ(f->BtnCh10->toolTip(), "Select percussion (Ch 10)");
  for (int t = 5; t <= 12; ++t) EXPECT_EQ(f->CBoxDrum[t]->itemText(0), "27 Extra sound");
  // Each track's controls sit in its own control bar.
  EXPECT_TRUE(f->PanelTrBtns[3]->isAncestorOf(f->SpBtnChord[3]));
  EXPECT_TRUE(f->PanelTrBtns[3]->isAncestorOf(f->SpBtnKeyBrd[3]));
  EXPECT_TRUE(f->PanelTrBtns[7]->isAncestorOf(f->CBoxDrum[7]));
  EXPECT_TRUE(f->PanelTrBtns[12]->isAncestorOf(f->SpBtnReset[12]));
}

TEST_F(TrackControls, ChordButtonCyclesOffChordAndSeventhSilencingItsChannel) {
  struct Look {
    int setting;
    bool chord;
    int image;
    const char* hint;
  };
  // The settings in the order three presses reach them from 0, where SetUp leaves each track. The
  // last press returns to 0.
  const Look cycle[] = {{1, true, 13, "Chord"}, {2, true, 18, "7 chord"}, {0, false, 14, ""}};
  for (int t = 1; t <= 4; ++t)
    for (const Look& want : cycle) {
      SCOPED_TRACE(testing::Message() << "track " << t << " setting " << want.setting);
      // Messages, write flag and timer are reset before each press, so the checks below can be met
      // by this press alone.
      Clear();
      f->WriteUndoProj = false;
      f->TimerChanging->SetEnabled(false);
      Press(f->SpBtnChord[t]);
      // The song's setting, and the chord timer's copy of it.
      EXPECT_EQ(f->Song.Settings.melodic[t].chord, want.setting);
      EXPECT_EQ(f->PanelBtnChordTag[t].load(), want.setting);
      // This flag tells only whether chords are on, so it is true for settings 1 and 2 alike; the
      // setting itself tells the triad from the seventh.
      EXPECT_EQ(f->Chord[t], want.chord);
      EXPECT_EQ(f->SpBtnChord[t]->ImageIndex, want.image);
      EXPECT_EQ(f->SpBtnChord[t]->toolTip(), want.hint);
      EXPECT_FALSE(f->SpBtnChord[t]->IsPressed());
      // The whole list is compared: a press sends one all-notes-off on the track's own channel and
      // nothing else, so notes held under the old setting do not hang.
      EXPECT_EQ(Sent(), Strings{NotesOff(t)});
      EXPECT_TRUE(SnapshotDue());
    }
}

TEST_F(TrackControls, StartUpLeavesOnlyTheChordTrackInChordModeAndTakesTheDrumKeys) {
  for (int t = 1; t <= 4; ++t) f->SetChordSetting(t, compose::kStartChordSetting[t]);
  // Indexed by track, so the first five entries are padding. Each value is the wanted key less 27:
  // track 5 takes item 15 for key 42, track 9 item 8 for key 35.
  const int items[13] = {0, 0, 0, 0, 0, 15, 11, 10, 17, 8, 21, 20, 22};  // "42 Closed Hi-Hat" ..
  for (int t = 5; t <= 12; ++t) {
    f->CBoxDrum[t]->SetItemIndex(items[t]);
    // Zeroed after the box is set, so that a key found here later was written by
    // RunTrackSoundHandlers and not by the selection.
    f->dP[t] = 0;
  }
  f->RunTrackSoundHandlers();
  for (int t = 1; t <= 4; ++t) {
    EXPECT_EQ(f->Song.Settings.melodic[t].chord, t == 3 ? 1 : 0) << t;
    EXPECT_EQ(f->PanelBtnChordTag[t].load(), t == 3 ? 1 : 0) << t;
    EXPECT_EQ(f->Chord[t], t == 3) << t;
    EXPECT_EQ(f->SpBtnChord[t]->ImageIndex, t == 3 ? 13 : 14) << t;
    EXPECT_EQ(f->SpBtnChord[t]->toolTip(), t == 3 ? "Chord" : "") << t;
  }
  const int keys[13] = {0, 0, 0, 0, 0, 42, 38, 37, 44, 35, 48, 47, 49};
  for (int t = 5; t <= 12; ++t) EXPECT_EQ(f->dP[t], keys[t]) << t;
}

TEST_F(TrackControls, AChosenChordSettingIsHeardAtTheTracksNextNote) {
  f->UpdateBPM();  // the chord timers strum at their own pace
  Note(2, 1, 1, 60);
  Note(2, 1, 2, 62);
  // 90 is the 5A that ends each note message expected below; the 91 in front is a note-on for
  // channel 2.
  f->TrVol[2] = 90;
  Press(f->SpBtnChord[2]);  // "Chord"
  SlowClocks();
  // A short interval set by hand lets the strum finish while the test waits; the song itself moves
  // on only through Ticks.
  f->TimerChord[2]->SetInterval(19);
  f->TimerChord[2]->SetResolution(19);
  Press(f->SpBtnPlay);
  // Drops what the chord button and the start of play sent, so the notes-off expected below
  // belongs to the step itself.
  Clear();
  Ticks(2);  // the lead-in and step 1
  // The chord timer switches itself off after its last note. Reading the messages before that
  // could catch half a chord.
  ASSERT_TRUE(SpinUntil([&] { return !f->TimerChord[2]->Enabled(); }));
  // In decimal the notes are 48, 60, 64 and 67: the entered C4 with its major third and fifth, led
  // by the same note an octave lower.
  EXPECT_EQ(Sent(), (Strings{NotesOff(2), "91 30 5A", "91 3C 5A", "91 40 5A", "91 43 5A"}));

  Press(f->SpBtnChord[2]);  // "7 chord": a fourth note
  Clear();
  Ticks(2);  // the off-beat and step 2
  ASSERT_TRUE(SpinUntil([&] { return !f->TimerChord[2]->Enabled(); }));
  // Step 2 holds 62, which gives 50, then 62, 66, 69 and 72. The added last note lies ten
  // semitones above the entered one.
  EXPECT_EQ(Sent(),
            (Strings{NotesOff(2), "91 32 5A", "91 3E 5A", "91 42 5A", "91 45 5A", "91 48 5A"}));
}

TEST_F(TrackControls, AnInstrumentSendsItsProgramOnTheTracksChannelAndSelectsTheTrack) {
  struct Case {
    int track;
    int item;
  };
  // Items 0 and 127 are the two ends of the program range, and the four cases together visit each
  // melodic track.
  for (const Case c : {Case{2, 0}, Case{1, 127}, Case{3, 40}, Case{4, 33}}) {
    SCOPED_TRACE(c.track);
    // The box reports a pick only when its index changes, so it is first moved to some other item:
    // 1 when item 0 is wanted, otherwise 0.
    f->CBoxInstrTr[c.track]->SetItemIndex(c.item == 0 ? 1 : 0);
    // A different volume for each track, 71 to 74, so the check of SelChVol shows which track was
    // selected.
    f->TrVol[c.track] = uint8_t(70 + c.track);
    f->WriteUndoProj = false;
    f->TimerChanging->SetEnabled(false);
    Clear();
    Pick(f->CBoxInstrTr[c.track], c.item);
    // Channels count from 0 in a MIDI status byte: track 2 sends B1 and C1.
    const int ch = c.track - 1;
    const Strings sent = Sent();
    // More messages may follow, so just the first two are pinned down. The order matters: the
    // controllers are reset before the program is chosen. Stopping here on a short list keeps the
    // indexing below in range.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], Msg({0xB0 + ch, 0x79, 0x00}));  // reset all controllers
    EXPECT_EQ(sent[1], Msg({0xC0 + ch, c.item}));
    EXPECT_EQ(f->FChannel, c.track);
    EXPECT_EQ(f->iChInstr[c.track], c.item);
    // The song plays, saves and exports the track with it.
    EXPECT_EQ(f->Song.Settings.Instrument(c.track), c.item);
    // Taken from the form as an export would take it, which shows that the pick reaches the
    // exported number and its text as well as the live song.
    const midiexport::ExportSong exported = midiexport::TakeExportSong(*f);
    EXPECT_EQ(exported.Settings().Instrument(c.track), c.item);
    EXPECT_EQ(exported.InstrumentText[c.track], compose::InstrumentItems().at(c.item));
    EXPECT_EQ(f->SelChVol, f->TrVol[c.track]);
    // Selection is exclusive: one track button is down with image 34, and the others and the
    // percussion button are up with image 33.
    for (int t = 1; t <= 4; ++t) {
      EXPECT_EQ(f->SpBtnTrack[t]->IsPressed(), t == c.track) << t;
      EXPECT_EQ(f->SpBtnTrack[t]->ImageIndex, t == c.track ? 34 : 33) << t;
    }
    EXPECT_FALSE(f->BtnCh10->IsPressed());
    EXPECT_EQ(f->BtnCh10->ImageIndex, 33);
    EXPECT_TRUE(SnapshotDue());
  }
}

TEST_F(TrackControls, PercussionSoundsSetTheKeysThatTheDrumTracksPlay) {
  // The first and the last items from the keyboard, then items picked from the lists.
  KeyOn(f->CBoxDrum[5], Qt::Key_Home);
  EXPECT_EQ(f->dP[5], 27);
  KeyOn(f->CBoxDrum[5], Qt::Key_End);
  EXPECT_EQ(f->dP[5], 87);
  EXPECT_TRUE(SnapshotDue());
  for (int t = 5; t <= 12; ++t) {
    // Each track gets an item equal to its own number, so the eight keys differ and a mix-up
    // between tracks would show.
    Pick(f->CBoxDrum[t], t);  // keys 32 .. 39
    EXPECT_EQ(f->dP[t], 27 + t) << t;
    f->Song.Cells.SetColor(MainCellNr(t, 1, 1), song::kAqua);
    f->TrVol[t] = uint8_t(80 + t);
  }
  Clear();
  Ticks(2);
  Strings hits;
  // 99 is a note-on for channel 10, which the drum tracks share. Key and volume both depend on the
  // track: track 5 sends 32 at 85, track 12 sends 39 at 92. The hits come in track order.
  for (int t = 5; t <= 12; ++t) hits.push_back(Msg({0x99, 27 + t, 80 + t}));
  EXPECT_EQ(Sent(), hits);
}

TEST_F(TrackControls, TrackButtonsSelectTheKeyboardsTrackWithoutAnUndoSnapshot) {
  // Program 40 is the 28 in the "C2 28" expected below, where C2 is a program change on channel 3.
  f->CBoxInstrTr[3]->SetItemIndex(40);
  f->TrVol[10] = 77;
  // Set apart from the 77 above so that the check of SelChVol tells which of the two values the
  // percussion button takes.
  f->Song.Settings.ch10Volume = 50;
  for (const bool pending : {false, true}) {
    SCOPED_TRACE(pending);
    // The second round starts from track 1 again; otherwise the percussion button pressed at the
    // end of the first round would still be selected.
    f->ShowTrackButtonPressed(1);
    f->WriteUndoProj = false;
    f->TimerChanging->SetEnabled(false);
    f->TimerChanging->Tag = 0;
    // A Tag of 2 stands for an edit already partly through its wait. The press must neither lose
    // it nor start the count again.
    if (pending) PendingEdit(2);
    Clear();
    Press(f->SpBtnTrack[3]);
    EXPECT_EQ(f->FChannel, 3);
    ASSERT_GE(Sent().size(), 2u);
    // Index 1, because another message goes out before the program change.
    EXPECT_EQ(Sent().at(1), "C2 28");
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(f->SpBtnTrack[t]->IsPressed(), t == 3) << t;
    EXPECT_EQ(f->SpBtnTrack[3]->ImageIndex, 34);
    // No snapshot for the choice itself; one that an edit scheduled before still comes.
    EXPECT_FALSE(f->BlockUndo);
    EXPECT_EQ(f->WriteUndoProj, pending);
    EXPECT_EQ(f->TimerChanging->Enabled(), pending);
    EXPECT_EQ(f->TimerChanging->Tag, pending ? 2 : 0);

    Press(f->BtnCh10);
    EXPECT_EQ(f->FChannel, 10);
    EXPECT_EQ(f->SelChVol, 77);
    EXPECT_TRUE(f->BtnCh10->IsPressed());
    EXPECT_EQ(f->BtnCh10->ImageIndex, 34);
    for (int t = 1; t <= 4; ++t) {
      EXPECT_FALSE(f->SpBtnTrack[t]->IsPressed()) << t;
      EXPECT_EQ(f->SpBtnTrack[t]->ImageIndex, 33) << t;
    }
    EXPECT_FALSE(f->BlockUndo);
    EXPECT_EQ(SnapshotDue(), pending);
  }
}

TEST_F(TrackControls, NoteEntryChoosesOneTrackAndRunsTheEntryTimer) {
  Press(f->SpBtnKeyBrd[1]);
  EXPECT_EQ(dialogs.messages, QStringList{"Manually note adding selected. The program will clear "
                                          "all notes from track 1 when starting."});
  EXPECT_TRUE(f->SpBtnKeyBrd[1]->IsPressed());
  EXPECT_EQ(f->SpBtnKeyBrd[1]->ImageIndex, 16);
  EXPECT_TRUE(f->TimerAddNote->Enabled());

  // Choosing another track moves note entry there: the first button comes up, a new message names
  // track 2, and the timer stays on.
  Press(f->SpBtnKeyBrd[2]);
  EXPECT_EQ(dialogs.messages.size(), 2);
  EXPECT_TRUE(dialogs.messages.at(1).contains("from track 2 when"));
  EXPECT_FALSE(f->SpBtnKeyBrd[1]->IsPressed());
  EXPECT_EQ(f->SpBtnKeyBrd[1]->ImageIndex, 17);
  EXPECT_TRUE(f->SpBtnKeyBrd[2]->IsPressed());
  EXPECT_TRUE(f->TimerAddNote->Enabled());

  Press(f->SpBtnKeyBrd[2]);
  // Switching note entry off shows no message, so the count stays at two.
  EXPECT_EQ(dialogs.messages.size(), 2);
  EXPECT_FALSE(f->SpBtnKeyBrd[2]->IsPressed());
  EXPECT_EQ(f->SpBtnKeyBrd[2]->ImageIndex, 17);
  EXPECT_FALSE(f->TimerAddNote->Enabled());
}

TEST_F(TrackControls, NoteEntryIsRefusedWhilePlayingOrPaused) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    SlowClocks();
    Press(f->SpBtnPlay);
    if (paused) Press(f->SpBtnPause);
    // Timer and button 3 are put into a state the refusal has to handle: it releases all four
    // buttons, including ones that were not clicked, but does not touch the timer.
    f->TimerAddNote->SetEnabled(true);
    f->SpBtnKeyBrd[3]->SetIsPressed(true);
    Press(f->SpBtnKeyBrd[1]);
    for (int t = 1; t <= 4; ++t) {
      EXPECT_FALSE(f->SpBtnKeyBrd[t]->IsPressed()) << t;
      EXPECT_EQ(f->SpBtnKeyBrd[t]->ImageIndex, 17) << t;
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(f->TimerAddNote->Enabled());  // left as it was
    Press(f->SpBtnStop);
    f->TimerAddNote->SetEnabled(false);
  }
}

TEST_F(TrackControls, NoteEntrySchedulesASnapshotOnlyWhenTheGridHoldsANote) {
  struct Case {
    bool note;
    bool pending;
    bool due;
  };
  // The case with a note comes last because the loop does not reset ProjChange, which the first
  // two cases expect to be false.
  for (const Case c :
       {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.note << c.pending);
    f->ClearAllCells();
    // The last cell of the last melodic track, while the button pressed belongs to track 2, so a
    // note anywhere in the grid has to count and not just one on the chosen track.
    if (c.note) Note(4, 8, 16, 40);
    f->WriteUndoProj = false;
    f->TimerChanging->SetEnabled(false);
    f->TimerChanging->Tag = 0;
    if (c.pending) PendingEdit(1);
    Press(f->SpBtnKeyBrd[2]);
    EXPECT_EQ(SnapshotDue(), c.due);
    EXPECT_EQ(f->WriteUndoProj, c.due);
    // An earlier edit keeps its place in the debounce; the click's own trigger starts anew.
    EXPECT_EQ(f->TimerChanging->Tag, c.pending && !c.note ? 1 : 0);
    EXPECT_EQ(f->ProjChange, c.note);
    // A second press ends note entry, so the press in the next round switches it on again.
    Press(f->SpBtnKeyBrd[2]);
  }
}

TEST_F(TrackControls, PlayInNoteEntryEmptiesTheTrackAndMovesTheEntryCellAlong) {
  // Step 3 lies beyond the steps ticked below, and its colour is checked before the first tick, so
  // starting to play is what must clear it.
  Note(1, 1, 3, 60);
  Press(f->SpBtnKeyBrd[1]);
  SlowClocks();
  Press(f->SpBtnPlay);
  EXPECT_NE(f->Song.Cells.Color(MainCellNr(1, 1, 3)), song::kLime);
  Ticks(2);  // the lead-in and step 1
  const int first = MainCellNr(1, 1, 1);
  // The entry cell is coloured with some delay after the tick, so the test waits for yellow
  // instead of checking at once.
  ASSERT_TRUE(SpinUntil([&] { return f->Song.Cells.Color(first) == song::kYellow; }));
  Ticks(2);
  const int second = MainCellNr(1, 1, 2);
  ASSERT_TRUE(SpinUntil([&] { return f->Song.Cells.Color(second) == song::kYellow; }));
  // Yellow marks one cell at a time: once step 2 has it, step 1 falls back to cadet blue.
  EXPECT_EQ(f->Song.Cells.Color(first), song::kCadetBlue);
}

TEST_F(TrackControls, TheWheelChangesNoneOfTheTrackRowsValues) {
  std::vector<ui::TComboBox*> boxes{f->CBoxStyle};
  for (int t = 1; t <= 4; ++t) {
    boxes.push_back(f->CBoxRoot[t]);
    boxes.push_back(Key(t));
  }
  for (int t = 5; t <= 12; ++t) boxes.push_back(f->CBoxDrum[t]);
  for (ui::TComboBox* box : boxes) {
    SCOPED_TRACE(box->objectName().toStdString());
    // Item 0 has nothing above it, so the upward notch could not show a change there.
    if (box->currentIndex() < 1) box->SetItemIndex(1);
    const int before = box->currentIndex();
    f->WriteUndoProj = false;
    f->TimerChanging->SetEnabled(false);
    Clear();
    // One notch up and two down do not cancel out inside a list: a root box at 36 that followed
    // the wheel would end at 37. At the end of a list they could, and then the timer check still
    // catches the change.
    for (int delta : {120, -120, -120}) Wheel(box, delta);
    EXPECT_EQ(box->currentIndex(), before);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(f->TimerChanging->Enabled());
  }
}

// Each setting control writes what the user sets into the song, which the project file, the
// export and the step clock read.
TEST_F(TrackControls, EachSettingControlKeepsItsValueInTheSong) {
  // A reference, so the `kept` functions read the song as it is after each change and not a copy
  // from before.
  const song::TSettings& s = f->Song.Settings;
  struct Case {
    const char* control;
    std::function<void()> set;
    std::function<double()> kept;
    double want;
  };
  // Boxes are kept as item numbers, not as notes or keys: root item 40 stays 40 in the song,
  // although it plays as root 52, and drum item 3 stays 3, although its key is 30.
  const Case cases[] = {
      {"CBoxRoot3", [&] { Pick(f->CBoxRoot[3], 40); }, [&] { return s.melodic[3].root; }, 40},
      {"CBoxKey2", [&] { Pick(Key(2), 1); }, [&] { return s.melodic[2].key; }, 1},
      {"CBoxDrum6", [&] { Pick(f->CBoxDrum[6], 3); }, [&] { return s.drum[6].sound; }, 3},
      {"SpinWidth3", [&] { f->SpinWidth[3]->setValue(9); }, [&] { return s.melodic[3].width; }, 9},
      {"SpinDens1", [&] { f->SpinDens[1]->setValue(25); }, [&] { return s.melodic[1].density; },
       25},
      {"SpinDens5", [&] { f->SpinDens[5]->setValue(-7); }, [&] { return s.drum[5].density; }, -7},
      {"SpinSeq7", [&] { f->SpinSeq[7]->setValue(3); }, [&] { return s.drum[7].sequence; }, 3},
      {"TrackBarVol11", [&] { f->TrackBarVol[11]->SetValue(80); },
       [&] { return s.trackVolume[11]; }, 80},
      {"UpDownBPM", [&] { f->UpDownBPM->setValue(97.5); }, [&] { return s.tempo; }, 97.5},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(c.kept(), c.want) << c.control;
  }
  // A muted track's bar keeps the user's level in the song; the device gets 0.
  f->SpBtnMute[2]->Click();
  // The bar moves while the track is muted. The song must take 70 at once, because unmuting brings
  // the level back from the user's setting and not from the silent 0.
  f->TrackBarVol[2]->SetValue(70);
  EXPECT_EQ(s.trackVolume[2], 70);
  EXPECT_EQ(f->TrVol[2].load(), 0);
  f->SpBtnMute[2]->Click();
  EXPECT_EQ(f->TrVol[2].load(), 70);
}

}  // namespace
}  // namespace compose_test
