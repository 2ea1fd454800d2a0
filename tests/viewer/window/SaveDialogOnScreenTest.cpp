// Save As of the score window with the real save dialog, on the offscreen platform and on
// private X screens: a scripted dialog only says what the real one would do, so here the real
// one shows that it asks before it replaces a file and that No keeps the file.
#include <QAction>

#include "tests/RealDialogs.h"
#include "tests/viewer/window/WindowFixture.h"

namespace {

using window_fixtures::ReadAll;
using window_fixtures::WindowFixture;
using window_fixtures::WriteAll;

class SaveDialogOnScreen : public WindowFixture {};

TEST_F(SaveDialogOnScreen, SaveAsOntoAnExistingFileAsksAndNoKeepsTheFile) {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QString song = OpenSong();
  const QString other = SongPath(QStringLiteral("other.mid"));
  WriteAll(other, "mine");

  // The dialog proposes the song's own name; the user types another one over it.
  test_support::TypedName typed;
  test_support::TypeIntoNextFileDialog(QStringLiteral("other"), typed);
  ui::SetDialogService(nullptr);  // the real dialogs
  form->menuSaveAs->trigger();
  ui::SetDialogService(&dialogs);

  EXPECT_EQ(typed.questions,
            QStringList{QStringLiteral("other.mid already exists.\nDo you want to replace it?")});
  EXPECT_TRUE(typed.openAfterNo);
  EXPECT_EQ(ReadAll(other), "mine");
  EXPECT_EQ(form->LastMidiPath(), song);
}

}  // namespace
