// A lyric typed in the window's lyric editing comes back, after "Exit lyrics editing" saved and
// reloaded the song, under the note it was typed on: on a track split from a multi-channel chunk,
// on a two-channel karaoke melody, at tick 0 and on a karaoke track that is not the melody.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "tests/viewer/notation/KeptEventsFixtures.h"
#include "tests/viewer/notation/WriteSupport.h"
#include "tests/viewer/window/WindowFixture.h"
#include "viewer/sheetview/LyricEditing.h"
#include "viewer/sheetview/MusicNotesPanel.h"

namespace {

using window_fixtures::WindowFixture;

struct KeptLyricCase {
  const char* name;
  midi_bytes::Bytes (*bytes)();
  int track;  // index of the edited note track
  int chord;  // the chord clicked on its staff, from 0
  const char* text;
  // Every lyric of the song once reloaded: "track index@tick:text".
  std::vector<std::string> lyrics;
  friend void PrintTo(const KeptLyricCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::string> AllLyrics(const clefwarden::TMidiFile& file) {
  std::vector<std::string> out;
  for (size_t i = 0; i < file.Tracks().size(); ++i) {
    const auto& lyrics = file.Tracks()[i].Lyrics();
    if (!lyrics) continue;
    for (const clefwarden::TMidiEvent& e : *lyrics)
      out.push_back(std::to_string(i) + "@" + std::to_string(e.StartTime) + ":" +
                    std::string(e.Value.begin(), e.Value.end()));
  }
  return out;
}

class KeptLyrics : public WindowFixture, public ::testing::WithParamInterface<KeptLyricCase> {
 protected:
  void ClickChord(int n) {
    clefwarden::TMusicNotesPanel* panel = form->MusicNotes;
    int staff = 0, symbol = -1, t = 0, x = 0;
    for (int i = 0; i <= n; ++i)
      ASSERT_TRUE(panel->LyricEditing().GetNextSymbolInfo(staff, symbol, staff, symbol, t, x));
    int top = 0, bottom = 0;
    panel->GetStaffVerticalRange(staff, top, bottom);
    QTest::mouseClick(panel->SheetImage(), Qt::LeftButton, {}, QPoint(x + 2, (top + bottom) / 2));
  }
};

TEST_P(KeptLyrics, ComesBackUnderTheNoteItWasTypedOn) {
  const KeptLyricCase& c = GetParam();
  const midi_bytes::Bytes bytes = c.bytes();
  const QString song = OpenSong(QStringLiteral("song.kar"), midi_bytes::ToQByteArray(bytes));
  ASSERT_NE(form->ScoreFile(), nullptr);
  QAction* item = nullptr;
  for (QAction* a : form->PopupMenu->actions())
    if (a->objectName() == QStringLiteral("Track%1").arg(c.track)) item = a;
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(form->IsLyricsEditing());

  const QString text = QString::fromLatin1(c.text);
  dialogs.QueueModal([text](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EdLyrics"));
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
  });
  ClickChord(c.chord);
  dialogs.QueueClick(QStringLiteral("Yes"));
  form->MenuExitLyricsEditing->trigger();
  ASSERT_FALSE(form->IsLyricsEditing());
  // Nothing to tell: every lyric stays where it is shown.
  EXPECT_EQ(
      dialogs.modalTexts.count(QStringLiteral("Do you want to save changes to edited lyrics?")), 1);
  EXPECT_TRUE(dialogs.modalTexts.filter(QStringLiteral("cannot all be kept")).isEmpty());
  ASSERT_NE(form->ScoreFile(), nullptr);
  EXPECT_EQ(AllLyrics(*form->ScoreFile()), c.lyrics);
  if (write_support::MidoAvailable()) {
    const std::vector<std::string> lyrics = write_support::MidoLyrics(song);
    EXPECT_EQ(lyrics.size(), c.lyrics.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptLyrics,
    ::testing::Values(KeptLyricCase{"SplitChunk", kept_events::SplitChunk, 1, 1, "la", {"1@96:la"}},
                      KeptLyricCase{"KaraokeTwoChannelMelody",
                                    kept_events::KaraokeTwoChannelMelody,
                                    0,
                                    1,
                                    "kel",
                                    {"0@96:Twin", "0@192:kel", "0@288:twin"}},
                      KeptLyricCase{"KaraokeAtTickZero",
                                    kept_events::KaraokeWithBass,
                                    0,
                                    0,
                                    "Up",
                                    {"0@0:Up", "0@96:Twin", "0@192:kle", "0@288:twin"}},
                      KeptLyricCase{"KaraokeOnTheBass",
                                    kept_events::KaraokeWithBass,
                                    1,
                                    1,
                                    "bass",
                                    {"0@96:Twin", "0@192:kle", "0@288:twin", "1@240:bass"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
