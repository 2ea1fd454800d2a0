// The View, Track and Notes menus and "Reset settings", reached through the window's menu items
// and buttons: what each command makes of the display options, the sheet and the player.
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <functional>

#include "tests/viewer/layout/LayoutFixture.h"
#include "tests/viewer/window/WindowFixture.h"
#include "ui/TrackBar.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/layout/LayoutDump.h"
#include "viewer/notation/TimeSignature.h"
#include "viewer/playback/MidiFile3.h"
#include "viewer/player/MidiPlayer3.h"
#include "viewer/sheet/CommonVars.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/symbols/KeySignature.h"
#include "viewer/window/Gauge.h"
#include "viewer/window/RadioGroup.h"

namespace {

using clefwarden::TFormMain;
namespace instruments = clefwarden::instruments;
using clefwarden::TMidiOptions;
using layout_fixtures::TTrackRows;
using window_fixtures::SongBytes;
using window_fixtures::WindowFixture;

QByteArray AsBytes(const midi_bytes::Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// `count` tracks of four quarter notes; the tracks listed in `singing` carry a syllable on each.
QByteArray Tracks(int count, std::vector<int> singing = {}) {
  std::vector<TTrackRows> tracks(static_cast<size_t>(count));
  for (int t = 0; t < count; ++t) {
    for (int q = 0; q < 4; ++q) tracks[size_t(t)].notes.push_back({q * 96, 96, 60 + t % 12 + q});
    if (std::find(singing.begin(), singing.end(), t) != singing.end())
      tracks[size_t(t)].lyrics = {{0, "la"}, {96, "la"}};
  }
  std::vector<midi_bytes::Track> chunks;
  midi_bytes::Track conductor;
  conductor.TimeSig(0, 4, 2).Tempo(0, 500000).End();
  chunks.push_back(conductor);
  // Channels 0 to 7 over and over: the drum channel stays out of it.
  for (int t = 0; t < count; ++t)
    chunks.push_back(display_fixtures::TimedTrack(uint8_t(t % 8), tracks[size_t(t)].notes,
                                                  tracks[size_t(t)].lyrics));
  return AsBytes(midi_bytes::Smf(1, 96, chunks));
}

// One chunk: a melody on channel 1 and drums on channel 10, the drums' program change standing
// first, before the melody's first note and well before the drums' first note.
QByteArray MelodyAndDrumsInOneChunk() {
  midi_bytes::Track t;
  t.TimeSig(0, 4, 2).Tempo(0, 500000).Program(0, 9, 0).Program(0, 0, 0);
  t.On(0, 0, 60).On(48, 9, 36).Off(24, 9, 36).Off(24, 0, 60);
  t.On(0, 0, 62).On(48, 9, 38).Off(24, 9, 38).Off(24, 0, 62).End();
  return AsBytes(midi_bytes::Smf(0, 96, {t}));
}

QString Dump(const TFormMain& form) {
  QString text;
  QTextStream out(&text);
  clefwarden::WriteLayout(form.Sheet()->Notes(), out);
  out.flush();
  return text;
}

// The number after "width " on the first line of the dump that starts with `prefix` (after
// its indentation).
int FirstWidth(const QString& dump, const QString& prefix) {
  for (const QString& line : dump.split(QLatin1Char('\n'))) {
    if (!line.trimmed().startsWith(prefix)) continue;
    const qsizetype at = line.lastIndexOf(QStringLiteral("width "));
    return line.mid(at + 6).section(QLatin1Char(','), 0, 0).toInt();
  }
  return -1;
}

QAction* Named(const TFormMain& form, const QString& name) {
  return form.findChild<QAction*>(name);
}

// The items of a menu with a caption, in order, separators left out.
QStringList Captions(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions())
    if (!a->isSeparator()) out << a->text();
  return out;
}

QAction* ByCaption(const QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions())
    if (a->text() == caption) return a;
  return nullptr;
}

class ViewMenus : public WindowFixture {
 protected:
  // The options the menus make now; they stay, with the time signature they point at, until
  // the next call.
  const TMidiOptions* Options() {
    made = form->GetOptionsFromMenus();
    return made.options.get();
  }
  TFormMain::TMenuOptions made;
  QList<QAction*> TrackItems(const QMenu* menu, int fixed) const {
    return menu->actions().mid(fixed);
  }
  // Counts the sheet's builds: each one ends with a painting.
  int CountPaintings() {
    QObject::connect(form->Sheet(), &clefwarden::TMusicNotesPanel::SheetPainted,
                     [this] { ++paintings; });
    return paintings;
  }
  int paintings = 0;
};

TEST_F(ViewMenus, TheMenusStartWithTheirCaptionsAndChecks) {
  EXPECT_EQ(Captions(form->MenuSelectRatio),
            QStringList({"100 %", "120 %", "140 %", "160 %", "180 %", "200 %"}));
  EXPECT_TRUE(Named(*form, "Menu100")->isChecked());
  EXPECT_EQ(Captions(form->MenuKey),
            QStringList({"Default", "C major, A minor", "G major, E minor", "D major, B minor",
                         "A major, F# minor", "E major, C# minor", "B major, A-flat minor",
                         "F major, D minor", "B-flat major, G minor", "E-flat major, C minor",
                         "A-flat major, F minor", "D-flat major, B-flat minor",
                         "G-flat major, E-flat minor"}));
  EXPECT_TRUE(form->MenuKey->actions().at(1)->isSeparator());
  QList<int> keyTags;
  for (QAction* a : form->MenuKey->actions())
    if (!a->isSeparator()) keyTags << clefwarden::TRadioGroup::TagOf(a);
  EXPECT_EQ(keyTags, QList<int>({-1, 0, 1, 2, 3, 4, 5, -1, -2, -3, -4, -5, -6}));
  const QStringList transpose = Captions(form->MenuTranspose);
  ASSERT_EQ(transpose.size(), 25);
  EXPECT_EQ(transpose.front(), "Up 12");
  EXPECT_EQ(transpose.at(12), "Default");
  EXPECT_EQ(transpose.back(), "Down 12");
  EXPECT_EQ(Captions(form->MenuMeasureLength), QStringList{"480 pulses (Default)"});
  EXPECT_EQ(Captions(form->MenuCombineNotes),
            QStringList({"20 milliseconds", "40 milliseconds (Default)", "60 milliseconds",
                         "80 milliseconds", "100 milliseconds"}));
  EXPECT_EQ(Captions(form->MenuMeasuresPerStaff),
            QStringList({"No limit", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"}));
  EXPECT_EQ(Captions(form->menuShowNoteName),
            QStringList({"None", "Letters", "Do-Re-Mi", "Movable Do-Re-Mi", "Fixed numbers",
                         "Movable numbers"}));
  EXPECT_EQ(Captions(form->menuSelectViewedTrack),
            QStringList({"View tracks with lyrics", "View all tracks", "Hide all tracks"}));
  EXPECT_EQ(Captions(form->menuSelectMutedTrack),
            QStringList({"Mute all tracks", "Unmute all tracks"}));
  // Hidden menus and items, still there to be read.
  for (QMenu* hidden : {form->MenuTimeSig, form->MenuMeasureLength, form->MenuCombineNotes,
                        form->MenuMeasuresPerStaff})
    EXPECT_FALSE(hidden->menuAction()->isVisible()) << hidden->title().toStdString();
  EXPECT_FALSE(form->menuShowNoteName->actions().at(3)->isVisible());
  // Before a file: the per-file menus are off, the two-state items read their first state.
  EXPECT_FALSE(form->MenuTrack->menuAction()->isEnabled());
  EXPECT_FALSE(form->MenuNotes->menuAction()->isEnabled());
  EXPECT_FALSE(form->MenuShowMeasureNumbers->isEnabled());
  EXPECT_FALSE(form->MenuViewTrWithLyrics->isEnabled());
  EXPECT_FALSE(form->MenuHideMeasuresWithoutLyrics->isEnabled());
  EXPECT_EQ(form->menuShowToolPanel->text(), "Hide tool panel");
  EXPECT_FALSE(form->MenuShowMeasureNumbers->isCheckable());
  EXPECT_FALSE(form->MenuHideMeasuresWithoutLyrics->isCheckable());
  EXPECT_EQ(form->Sheet()->SheetImage()->height(), 90);
}

TEST_F(ViewMenus, OpeningBuildsTheTrackItems) {
  OpenSong();
  EXPECT_TRUE(form->MenuTrack->menuAction()->isEnabled());
  EXPECT_TRUE(form->MenuShowMeasureNumbers->isEnabled());
  const QList<QAction*> shown = TrackItems(form->menuSelectViewedTrack, 4);
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(shown.at(0)->text(), "Track 1 (Acoustic Grand Piano)");
  for (QAction* item : shown) EXPECT_TRUE(item->isChecked());
  EXPECT_EQ(TrackItems(form->menuSelectMutedTrack, 3).size(), 4);
  // The pop-up and the Edit menu offer each track for lyric editing, the first by default.
  EXPECT_EQ(form->PopupMenu->actions().size(), 5);
  EXPECT_EQ(form->PopupMenu->defaultAction(), form->PopupMenu->actions().at(1));
  // A right click on the sheet opens that pop-up.
  QWidget* sheet = form->Sheet()->SheetImage();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20),
                               sheet->mapToGlobal(QPoint(20, 20)));
  QCoreApplication::sendEvent(sheet, &rightClick);
  EXPECT_TRUE(form->PopupMenu->isVisible());
  form->PopupMenu->hide();
  EXPECT_EQ(form->MenuEditTrLyrics->actions().size(), 6);
  EXPECT_TRUE(form->MenuViewTrWithLyrics->isEnabled());
  EXPECT_EQ(Captions(form->MenuTimeSig), QStringList({"3/4", "4/4 (Default)"}));
  EXPECT_TRUE(form->MenuTimeSig->actions().at(1)->isChecked());
  EXPECT_EQ(form->MenuMeasureLength->actions().at(0)->text(), "384 pulses (Default)");

  // A second file replaces the items of the first.
  OpenSong(QStringLiteral("two.mid"), Tracks(2));
  EXPECT_EQ(TrackItems(form->menuSelectViewedTrack, 4).size(), 2);
  EXPECT_EQ(form->PopupMenu->actions().size(), 3);
  form->BtnCloseM->click();
  EXPECT_TRUE(TrackItems(form->menuSelectViewedTrack, 4).isEmpty());
  EXPECT_TRUE(TrackItems(form->menuSelectMutedTrack, 3).isEmpty());
  EXPECT_EQ(form->PopupMenu->actions().size(), 1);
  EXPECT_FALSE(form->MenuNotes->menuAction()->isEnabled());
  EXPECT_EQ(form->Sheet()->SheetImage()->height(), 90);
}

struct TCommandRow {
  const char* name;
  QByteArray song;
  std::function<void(TFormMain&)> command;
  bool hidesEditor;
  bool indicator;
  std::function<void(TFormMain&, const TMidiOptions&, const QString& before, const QString& after)>
      expect = {};
  QStringList messages = {};
};

using TOptions = const TMidiOptions&;
using TText = const QString&;

TEST_F(ViewMenus, EachCommandHidesTheEditorRunsTheIndicatorAndTakesEffectAsItShould) {
  instruments::TFormInstruments dialog;
  clefwarden::FormInstruments = &dialog;
  const QByteArray noLyrics = Tracks(2);
  const QByteArray singing = Tracks(4, {1, 3});
  auto trigger = [](QMenu* TFormMain::*menu, const char* caption) {
    return [menu, caption](TFormMain& f) { ByCaption(f.*menu, caption)->trigger(); };
  };
  auto triggerItem = [](QAction* TFormMain::*item) {
    return [item](TFormMain& f) { (f.*item)->trigger(); };
  };
  const std::vector<TCommandRow> rows = {
      {"zoom", SongBytes(), trigger(&TFormMain::MenuSelectRatio, "140 %"), false, true,
       [](TFormMain& f, TOptions, TText, TText) { EXPECT_EQ(f.Zoom(), 140); }},
      {"tool panel", SongBytes(), triggerItem(&TFormMain::menuShowToolPanel), false, false,
       [](TFormMain& f, TOptions, TText, TText) { EXPECT_FALSE(f.ButtonsPanel->isVisible()); }},
      {"View tracks with lyrics", singing, triggerItem(&TFormMain::MenuViewTrWithLyrics), true,
       true,
       [](TFormMain& f, TOptions o, TText, TText) {
         EXPECT_EQ(o.tracks, std::vector<bool>({false, true, false, true}));
         EXPECT_TRUE(f.MenuLyricsTrackOnly->isChecked());
         EXPECT_EQ(f.Sheet()->Notes().NumTracks(), 2);
       }},
      {"View tracks with lyrics without lyrics",
       noLyrics,
       [](TFormMain& f) {
         // Both items are disabled for such a file; the command still refuses on its own.
         EXPECT_FALSE(f.MenuViewTrWithLyrics->isEnabled());
         EXPECT_FALSE(f.MenuLyricsTrackOnly->isEnabled());
         f.MenuLyricsTrackOnlyClick();
       },
       true,
       true,
       [](TFormMain& f, TOptions o, TText before, TText after) {
         EXPECT_FALSE(f.MenuViewTrWithLyrics->isChecked());
         EXPECT_EQ(o.tracks, std::vector<bool>({true, true}));
         EXPECT_EQ(before, after);
       },
       {"No tracks with lyrics."}},
      {"Hide measures without lyrics", singing,
       [](TFormMain& f) {
         f.MenuLyricsTrackOnly->trigger();
         f.MemoTxt->show();
         ASSERT_TRUE(test_support::SpinUntil([&] { return !f.Gauge1->isVisible(); }));
         f.MenuHideMeasuresWithoutLyrics->trigger();
       },
       true, false,
       [](TFormMain& f, TOptions o, TText, TText) {
         EXPECT_TRUE(o.showLyricsIntervalOnly);
         EXPECT_EQ(f.MenuHideMeasuresWithoutLyrics->text(), "View measures without lyrics");
       }},
      {"Show measure numbers", SongBytes(), triggerItem(&TFormMain::MenuShowMeasureNumbers), true,
       true,
       [](TFormMain& f, TOptions o, TText before, TText after) {
         EXPECT_TRUE(o.showMeasures);
         EXPECT_EQ(f.MenuShowMeasureNumbers->text(), "Hide measure numbers");
         // Each bar makes room for its number.
         EXPECT_GT(FirstWidth(after, "bar"), FirstWidth(before, "bar"));
       }},
      {"Max measures per staff", SongBytes(), trigger(&TFormMain::MenuMeasuresPerStaff, " 2"), true,
       false,
       [](TFormMain& f, TOptions o, TText, TText after) {
         EXPECT_EQ(o.numMeasuresPerStaff, 2);
         EXPECT_TRUE(after.contains("measures 2")) << after.toStdString();
         EXPECT_EQ(f.Sheet()->Notes().Options()->numMeasuresPerStaff, 2);
       }},
      {"Large notes", SongBytes(), triggerItem(&TFormMain::MenuLargeNote), true, true,
       [](TFormMain&, TOptions o, TText, TText) {
         EXPECT_TRUE(o.largeNoteSize);
         EXPECT_EQ(clefwarden::CommonVars().Line_Space(), 7);
       }},
      {"View all tracks", SongBytes(),
       [](TFormMain& f) {
         f.MenuHideAllTracks->trigger();
         f.MenuSelectAllTracks->trigger();
       },
       true, true,
       [](TFormMain& f, TOptions o, TText, TText) {
         EXPECT_EQ(o.tracks, std::vector<bool>(4, true));
         EXPECT_EQ(f.Sheet()->Notes().NumTracks(), 4);
       }},
      {"Hide all tracks", SongBytes(), triggerItem(&TFormMain::MenuHideAllTracks), false, false,
       [](TFormMain& f, TOptions o, TText, TText) {
         EXPECT_EQ(o.tracks, std::vector<bool>(4, false));
         EXPECT_EQ(f.Sheet()->Notes().NumTracks(), 0);
       }},
      {"a track item", SongBytes(),
       [](TFormMain& f) { f.menuSelectViewedTrack->actions().at(5)->trigger(); }, false, false,
       [](TFormMain& f, TOptions o, TText, TText) {
         EXPECT_EQ(o.tracks, std::vector<bool>({true, false, true, true}));
         EXPECT_EQ(f.Sheet()->Notes().NumTracks(), 3);
       }},
      {"Change track instrument", SongBytes(), triggerItem(&TFormMain::MenuChangeTrInstr), false,
       false,
       [](TFormMain&, TOptions, TText, TText) {
         EXPECT_TRUE(clefwarden::FormInstruments->isVisible());
         clefwarden::FormInstruments->hide();
       }},
      {"Mute all tracks", SongBytes(), triggerItem(&TFormMain::MenuMuteAllTracks), false, false,
       [](TFormMain& f, TOptions o, TText before, TText after) {
         EXPECT_EQ(o.mute, std::vector<bool>(4, true));
         EXPECT_EQ(before, after);
         for (int t = 1; t <= 4; ++t) EXPECT_FALSE(f.Player()->MidiFile()->GetTrack(t)->Active());
       }},
      {"a mute item", SongBytes(),
       [](TFormMain& f) { f.menuSelectMutedTrack->actions().at(4)->trigger(); }, false, false,
       [](TFormMain& f, TOptions o, TText, TText) {
         EXPECT_EQ(o.mute, std::vector<bool>({false, true, false, false}));
         EXPECT_FALSE(f.Player()->MidiFile()->GetTrack(2)->Active());
         EXPECT_TRUE(f.Player()->MidiFile()->GetTrack(1)->Active());
       }},
      {"key", SongBytes(), trigger(&TFormMain::MenuKey, "D major, B minor"), true, true,
       [](TFormMain& f, TOptions o, TText, TText after) {
         EXPECT_EQ(o.key, clefwarden::TKeySignature(2, 0).Notescale());
         EXPECT_EQ(f.Sheet()->Notes().MainKey()->NumSharps(), 2);
         EXPECT_TRUE(after.contains("key 2 sharps")) << after.toStdString();
       }},
      {"time signature", SongBytes(), trigger(&TFormMain::MenuTimeSig, "3/4"), false, false,
       [](TFormMain& f, TOptions o, TText, TText) {
         ASSERT_NE(o.time, nullptr);
         EXPECT_EQ(o.time->Numerator(), 3);
         EXPECT_EQ(o.time->Measure(), 288);
         EXPECT_EQ(f.MenuDefaultLength->text(), "288 pulses (Default)");
       }},
      {"Up 2", SongBytes(), trigger(&TFormMain::MenuTranspose, "Up 2"), true, true,
       [](TFormMain& f, TOptions o, TText, TText) {
         EXPECT_EQ(o.transpose, 2);
         EXPECT_EQ(f.Player()->Pitch(), 2);
         EXPECT_EQ(f.Sheet()->Notes().Tracks().at(0).Notes().at(0).NoteNumber, 74);
       }},
      {"measure length", SongBytes(),
       [](TFormMain& f) {
         ASSERT_GT(f.MenuMeasureLength->actions().size(), 2) << "no candidate lengths";
         f.MenuMeasureLength->actions().at(2)->trigger();
       },
       false, false,
       [](TFormMain& f, TOptions o, TText, TText) {
         // A measure of L pulses: the quarter becomes 96 x L / 384.
         const int length = clefwarden::TRadioGroup::TagOf(f.MenuMeasureLength->actions().at(2));
         ASSERT_NE(o.time, nullptr);
         EXPECT_EQ(o.time->Quarter(), 96 * length / 384);
         EXPECT_EQ(f.Sheet()->Notes().Time()->Quarter(), 96 * length / 384);
       }},
      {"combine interval", SongBytes(), trigger(&TFormMain::MenuCombineNotes, "20 milliseconds"),
       false, false,
       [](TFormMain& f, TOptions o, TText, TText) {
         EXPECT_EQ(o.combineInterval, 20);
         EXPECT_EQ(f.Sheet()->Notes().Options()->combineInterval, 20);
       }},
      {"Letters", SongBytes(), trigger(&TFormMain::menuShowNoteName, "Letters"), true, true,
       [](TFormMain& f, TOptions o, TText before, TText after) {
         EXPECT_EQ(o.showNoteLetters, 1);
         EXPECT_EQ(f.Sheet()->Notes().ShowNoteLetters(), 1);
         EXPECT_NE(before, after);  // the chords make room for their names
       }},
  };
  for (const TCommandRow& row : rows) {
    SCOPED_TRACE(row.name);
    OpenSong(QStringLiteral("song.mid"), row.song);
    ASSERT_NE(form->ScoreFile(), nullptr);
    ASSERT_TRUE(test_support::SpinUntil([&] { return !form->Gauge1->isVisible(); }));
    dialogs.modalTexts.clear();
    form->MemoTxt->show();
    const QString before = Dump(*form);
    row.command(*form);
    EXPECT_EQ(form->MemoTxt->isVisible(), !row.hidesEditor);
    EXPECT_EQ(form->Gauge1->isVisible(), row.indicator);
    if (row.expect) row.expect(*form, *Options(), before, Dump(*form));
    EXPECT_EQ(dialogs.modalTexts, row.messages);
    form->BtnReset->click();
    if (!form->ButtonsPanel->isVisible()) form->menuShowToolPanel->trigger();
    form->BtnCloseM->click();
  }
  clefwarden::FormInstruments = nullptr;
}

TEST_F(ViewMenus, AClickOnTheCheckedRadioItemRebuildsNothing) {
  OpenSong();
  // The window opens as narrow as zooming takes it: the checked 100 % has nothing to do.
  CountPaintings();
  const std::vector<std::pair<const char*, QAction*>> checked = {
      {"key Default", form->MenuKey->actions().at(0)},
      {"transposition Default", ByCaption(form->MenuTranspose, "Default")},
      {"note names None", ByCaption(form->menuShowNoteName, "None")},
      {"Small notes", form->MenuSmallNote},
      {"No limit", form->MenuMeasuresPerStaff->actions().at(0)},
      {"combine Default", form->MenuCombineNotes->actions().at(1)},
      {"time signature", form->MenuTimeSig->actions().at(1)},
      {"100 %", Named(*form, "Menu100")},
  };
  for (const auto& [name, item] : checked) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(item->isChecked());
    const int width = form->width();
    item->trigger();
    EXPECT_EQ(paintings, 0);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(form->width(), width);
  }
  ByCaption(form->MenuKey, "F major, D minor")->trigger();
  EXPECT_EQ(paintings, 1);
  ByCaption(form->MenuKey, "F major, D minor")->trigger();
  EXPECT_EQ(paintings, 1);
}

TEST_F(ViewMenus, SetPitchSelectsATranspositionByValue) {
  OpenSong();
  EXPECT_FALSE(form->SetPitch(13));
  EXPECT_FALSE(form->SetPitch(-13));
  EXPECT_FALSE(form->SetPitch(0));  // already checked
  EXPECT_TRUE(form->SetPitch(-3));
  EXPECT_TRUE(ByCaption(form->MenuTranspose, "Down 3")->isChecked());
  EXPECT_EQ(form->Player()->Pitch(), -3);
  EXPECT_EQ(Options()->transpose, -3);
  EXPECT_FALSE(form->SetPitch(-3));
  EXPECT_TRUE(form->SetPitch(12));
  EXPECT_EQ(form->Player()->Pitch(), 12);
}

TEST_F(ViewMenus, MeasureNumbersStayThroughATransposition) {
  OpenSong();
  form->MenuShowMeasureNumbers->trigger();
  const QString numbered = Dump(*form);
  ByCaption(form->MenuTranspose, "Up 12")->trigger();
  EXPECT_EQ(form->MenuShowMeasureNumbers->text(), "Hide measure numbers");
  EXPECT_TRUE(Options()->showMeasures);
  EXPECT_EQ(FirstWidth(Dump(*form), "bar"), FirstWidth(numbered, "bar"));
  form->MenuShowMeasureNumbers->trigger();
  EXPECT_EQ(form->MenuShowMeasureNumbers->text(), "Show measure numbers");
  EXPECT_FALSE(Options()->showMeasures);
}

TEST_F(ViewMenus, ASixEightFileAddsItsOwnTimeSignature) {
  std::vector<TTrackRows> tracks(1);
  for (int q = 0; q < 12; ++q) tracks[0].notes.push_back({q * 48, 48, 60 + q % 5});
  OpenSong(QStringLiteral("six.mid"), AsBytes(layout_fixtures::FileOf(96, tracks, 6, 3)));
  EXPECT_EQ(Captions(form->MenuTimeSig), QStringList({"3/4", "4/4", "6/8 (Default)"}));
  EXPECT_TRUE(form->MenuTimeSig->actions().at(2)->isChecked());
  EXPECT_EQ(form->Sheet()->Notes().Time()->Numerator(), 6);
  EXPECT_EQ(form->Sheet()->Notes().Time()->Denominator(), 8);
  // Choosing 3/4 lays the song out in 3/4 with a measure of three quarters.
  form->MenuTimeSig->actions().at(0)->trigger();
  EXPECT_EQ(form->Sheet()->Notes().Time()->Numerator(), 3);
  EXPECT_EQ(form->Sheet()->Notes().Time()->Measure(), 288);
  EXPECT_EQ(form->MenuDefaultLength->text(), "288 pulses (Default)");
  // The next file drops the added item.
  OpenSong();
  EXPECT_EQ(Captions(form->MenuTimeSig), QStringList({"3/4", "4/4 (Default)"}));
}

TEST_F(ViewMenus, FortyTracksGiveFortyEffectiveItemsInEachMenu) {
  OpenSong(QStringLiteral("forty.mid"), Tracks(40));
  const QList<QAction*> shown = TrackItems(form->menuSelectViewedTrack, 4);
  const QList<QAction*> muted = TrackItems(form->menuSelectMutedTrack, 3);
  ASSERT_EQ(shown.size(), 40);
  ASSERT_EQ(muted.size(), 40);
  EXPECT_EQ(shown.at(39)->text(), "Track 40 (Acoustic Grand Piano)");

  form->MenuHideAllTracks->trigger();
  EXPECT_EQ(Options()->tracks, std::vector<bool>(40, false));
  shown.at(39)->trigger();
  std::vector<bool> last(40, false);
  last[39] = true;
  EXPECT_EQ(Options()->tracks, last);
  EXPECT_EQ(form->Sheet()->Notes().NumTracks(), 1);
  EXPECT_EQ(form->Sheet()->Notes().Tracks().at(0).Number(), 40);

  muted.at(39)->trigger();
  EXPECT_EQ(Options()->mute, last);
  const clefwarden::playback::TMidiFile3* played = form->Player()->MidiFile();
  ASSERT_EQ(played->TrackCount(), 41);
  EXPECT_FALSE(played->GetTrack(40)->Active());
  EXPECT_TRUE(played->GetTrack(39)->Active());

  form->MenuMuteAllTracks->trigger();
  EXPECT_EQ(Options()->mute, std::vector<bool>(40, true));
  for (int t = 1; t <= 40; ++t) EXPECT_FALSE(played->GetTrack(t)->Active()) << t;
  form->MenuSelectAllTracks->trigger();
  EXPECT_EQ(Options()->tracks, std::vector<bool>(40, true));
}

TEST_F(ViewMenus, TheLastSingingTrackIsTheLyricsTrack) {
  OpenSong(QStringLiteral("sing.mid"), Tracks(4, {1, 3}));
  EXPECT_EQ(form->LyricsTrack(), 3);

  // Only the singing tracks are viewed, and only then can the measures without lyrics go.
  EXPECT_FALSE(form->MenuHideMeasuresWithoutLyrics->isEnabled());
  form->MenuLyricsTrackOnly->trigger();
  EXPECT_TRUE(form->MenuViewTrWithLyrics->isChecked());
  EXPECT_TRUE(form->MenuLyricsTrackOnly->isChecked());
  EXPECT_EQ(Options()->tracks, std::vector<bool>({false, true, false, true}));
  EXPECT_TRUE(form->MenuHideMeasuresWithoutLyrics->isEnabled());
  form->MenuHideMeasuresWithoutLyrics->trigger();
  EXPECT_EQ(form->MenuHideMeasuresWithoutLyrics->text(), "View measures without lyrics");
  EXPECT_TRUE(Options()->showLyricsIntervalOnly);
  // Leaving the lyric view turns the hiding off; the viewed tracks stay.
  form->MenuViewTrWithLyrics->trigger();
  EXPECT_FALSE(form->MenuLyricsTrackOnly->isChecked());
  EXPECT_EQ(form->MenuHideMeasuresWithoutLyrics->text(), "Hide measures without lyrics");
  EXPECT_FALSE(form->MenuHideMeasuresWithoutLyrics->isEnabled());
  EXPECT_FALSE(Options()->showLyricsIntervalOnly);
  EXPECT_EQ(Options()->tracks, std::vector<bool>({false, true, false, true}));
}

TEST_F(ViewMenus, ZoomOnANarrowWorkAreaTakesItsWidthAndKeepsTheHeight) {
  // 200 % asks for 800 x 2 + 44 pixels beside the window's sides.
  const int side = form->width() - form->Sheet()->width();
  const int wanted = 1600 + 44 + side;
  form->WorkAreaWidth = [wanted] { return wanted - 10; };
  const int height = form->height();
  const int startWidth = form->width();
  ASSERT_LT(startWidth, wanted - 10);
  Named(*form, "Menu200")->trigger();
  EXPECT_EQ(form->width(), wanted - 10);
  EXPECT_EQ(form->height(), height);
  EXPECT_EQ(form->Zoom(), 200);
  EXPECT_TRUE(Named(*form, "Menu200")->isChecked());
  // 100 % goes back to the page at its own size, but no narrower than the window opened.
  Named(*form, "Menu100")->trigger();
  const int atOne = std::max(startWidth, 800 + 44 + side);
  EXPECT_EQ(form->width(), atOne);
  EXPECT_DOUBLE_EQ(form->Sheet()->Zoom(), (atOne - side - 44) / 800.0);
  EXPECT_EQ(form->height(), height);
  form->WorkAreaWidth = [] { return 4000; };
  Named(*form, "Menu200")->trigger();
  EXPECT_EQ(form->width(), wanted);
}

TEST_F(ViewMenus, TheToolPanelHidesAndTheSheetTakesItsRoom) {
  const int sheet = form->Sheet()->height();
  const int panel = form->ButtonsPanel->height();
  form->menuShowToolPanel->trigger();
  EXPECT_FALSE(form->ButtonsPanel->isVisible());
  EXPECT_EQ(form->menuShowToolPanel->text(), "View tool panel");
  EXPECT_TRUE(test_support::SpinUntil([&] { return form->Sheet()->height() == sheet + panel; }));
  form->menuShowToolPanel->trigger();
  EXPECT_TRUE(form->ButtonsPanel->isVisible());
  EXPECT_EQ(form->menuShowToolPanel->text(), "Hide tool panel");
  EXPECT_TRUE(test_support::SpinUntil([&] { return form->Sheet()->height() == sheet; }));
}

// Rows of the image holding a dark pixel.
QList<int> InkedRows(const QImage& image) {
  QList<int> rows;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        rows << y;
        break;
      }
  return rows;
}

TEST_F(ViewMenus, AFileWithNoTrackToViewShowsTheNotice) {
  std::vector<midi_bytes::Track> chunks(2);
  chunks[0].TimeSig(0, 4, 2).Tempo(0, 500000).End();
  chunks[1].Note(0, 9, 36, 96).Note(0, 9, 38, 96).End();
  OpenSong(QStringLiteral("drums.mid"), AsBytes(midi_bytes::Smf(1, 96, chunks)));
  EXPECT_EQ(Options()->tracks, std::vector<bool>{false});
  clefwarden::TSheetImage* image = form->Sheet()->SheetImage();
  EXPECT_EQ(image->height(), 170);
  const QList<int> rows = InkedRows(image->CopyPixels(image->rect()));
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_GE(rows.front(), 50);
  EXPECT_LE(rows.back(), 90);
  EXPECT_FALSE(form->MenuHideMeasuresWithoutLyrics->isEnabled());
}

TEST_F(ViewMenus, ResetWithoutAFileMovesOnlyTheBars) {
  form->MenuLargeNote->trigger();
  form->TbVolume->SetValue(-10);
  form->TbSpeed->SetValue(-60);
  form->BtnReset->click();
  EXPECT_EQ(form->TbVolume->Value(), -102);
  EXPECT_EQ(form->TbSpeed->Value(), -100);
  EXPECT_TRUE(form->MenuLargeNote->isChecked());
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());
}

TEST_F(ViewMenus, CommandsThatNeedAFileSaySoWithoutOne) {
  // Their items are disabled then; the commands refuse on their own as well.
  form->MenuHideMeasuresWithoutLyricsClick();
  form->MenuChangeTrInstrClick();
  form->MenuShowMeasureNumbersClick();
  EXPECT_EQ(dialogs.modalTexts, QStringList({"No MIDI file opened.", "No MIDI file opened."}));
  EXPECT_EQ(form->MenuHideMeasuresWithoutLyrics->text(), "Hide measures without lyrics");
  EXPECT_EQ(form->MenuShowMeasureNumbers->text(), "Show measure numbers");
  EXPECT_EQ(form->GetOptionsFromMenus().options, nullptr);
}

TEST_F(ViewMenus, ResetSettingsBringsTheDefaultsBack) {
  OpenSong();
  ByCaption(form->MenuTranspose, "Up 2")->trigger();
  ByCaption(form->MenuKey, "A major, F# minor")->trigger();
  ByCaption(form->menuShowNoteName, "Do-Re-Mi")->trigger();
  form->MenuShowMeasureNumbers->trigger();
  form->MenuMuteAllTracks->trigger();
  form->MenuLyricsTrackOnly->trigger();
  form->MenuHideMeasuresWithoutLyrics->trigger();

  form->BtnReset->click();
  const TMidiOptions* options = Options();
  EXPECT_EQ(options->transpose, 0);
  EXPECT_EQ(options->key, -1);
  EXPECT_EQ(options->showNoteLetters, 0);
  EXPECT_FALSE(options->showMeasures);
  EXPECT_FALSE(options->showLyricsIntervalOnly);
  EXPECT_EQ(options->mute, std::vector<bool>(4, false));
  EXPECT_EQ(form->Player()->Pitch(), 0);
  EXPECT_EQ(form->MenuShowMeasureNumbers->text(), "Show measure numbers");
  EXPECT_EQ(form->MenuHideMeasuresWithoutLyrics->text(), "Hide measures without lyrics");
  for (int t = 0; t < form->Player()->MidiFile()->TrackCount(); ++t)
    EXPECT_TRUE(form->Player()->MidiFile()->GetTrack(t)->Active()) << t;
  EXPECT_EQ(form->Sheet()->Notes().ShowNoteLetters(), 0);
}

TEST_F(ViewMenus, MutingTheDrumsOfASingleChunkSilencesChannelTenOnly) {
  OpenSong(QStringLiteral("zero.mid"), MelodyAndDrumsInOneChunk());
  const QList<QAction*> muted = TrackItems(form->menuSelectMutedTrack, 3);
  ASSERT_EQ(muted.size(), 2);
  EXPECT_EQ(muted.at(1)->text(), "Track 2 (Percussion)");
  muted.at(1)->trigger();

  clefwarden::player::TMidiPlayer3* player = form->Player();
  midi->ClearSent();
  player->StartPlaying();
  ASSERT_TRUE(player->Playing());
  ASSERT_TRUE(test_support::SpinUntil([&] { return !player->Playing(); }));
  const std::vector<std::string> sent = midi->Sent(0);
  auto has = [&](const std::string& prefix) {
    return std::any_of(sent.begin(), sent.end(),
                       [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("90 3C")) << "the melody plays";
  EXPECT_TRUE(has("90 3E"));
  EXPECT_FALSE(has("99 ")) << "no drum sounds";

  muted.at(1)->trigger();
  midi->ClearSent();
  player->StartPlaying();
  ASSERT_TRUE(test_support::SpinUntil([&] { return !player->Playing(); }));
  const std::vector<std::string> again = midi->Sent(0);
  EXPECT_TRUE(std::any_of(again.begin(), again.end(),
                          [](const std::string& s) { return s.rfind("99 24", 0) == 0; }));
}

}  // namespace
