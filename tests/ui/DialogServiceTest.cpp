#include <gtest/gtest.h>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

#include "tests/RealDialogs.h"
#include "tests/TestSupport.h"
#include "ui/Events.h"
#include "ui/FileDialogView.h"
#include "ui/ScriptedDialogService.h"
#include "ui/Timer.h"

namespace {

TEST(DialogService, ScriptedAnswersAndRecordsEverything) {
  ui::ScriptedDialogService dialogs;
  EXPECT_EQ(&ui::Dialogs(), &dialogs);

  ui::Dialogs().ShowMessage("Hello");
  dialogs.QueueFile("/tmp/a.ztl");
  ui::FileDialogSpec open;
  open.title = "Open";
  open.filter = "Project file (*.ztl)";
  EXPECT_EQ(ui::Dialogs().OpenFile(open), "/tmp/a.ztl");
  EXPECT_EQ(ui::Dialogs().SaveFile({}), "");  // nothing scripted: cancelled
  EXPECT_EQ(dialogs.messages, QStringList{"Hello"});
  EXPECT_EQ(dialogs.fileDialogs.size(), 2);
  EXPECT_EQ(dialogs.unscripted, 1);

  QDialog dlg;
  auto* ok = new QPushButton("OK", &dlg);
  ok->setObjectName("ok");
  QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
  dialogs.QueueClick("ok");
  EXPECT_EQ(ui::Dialogs().ExecModal(dlg, "q1"), QDialog::Accepted);
  dialogs.QueueClose();
  EXPECT_EQ(ui::Dialogs().ExecModal(dlg, "q2"), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dialogs.modalTexts, (QStringList{"q1", "q2"}));
}

QString ReplaceQuestion(const QString& fileName) {
  return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(fileName);
}

// A file "taken.mid" that a save may replace, holding "mine".
struct TakenFile {
  TakenFile() {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
  }
  QByteArray Bytes() const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("taken.mid"));
};

// The scripted save dialog does with a choice what the real one does: a name without a suffix
// takes the default one, and a dialog that confirms replacing asks about a file that exists;
// after No the user chooses again.
TEST(DialogService, TheScriptedSaveDialogCompletesTheNameAndAsksAsTheRealOne) {
  ui::ScriptedDialogService dialogs;
  TakenFile taken;
  ui::FileDialogSpec spec;
  spec.defaultSuffix = QStringLiteral("mid");
  dialogs.QueueFile(taken.dir.filePath(QStringLiteral("taken")));
  EXPECT_EQ(ui::Dialogs().SaveFile(spec), taken.path);
  EXPECT_TRUE(dialogs.modalTexts.isEmpty());

  spec.confirmReplace = true;
  const QString other = taken.dir.filePath(QStringLiteral("other.mid"));
  dialogs.QueueFile(taken.path);
  dialogs.QueueClick(QStringLiteral("No"));
  dialogs.QueueFile(other);
  EXPECT_EQ(ui::Dialogs().SaveFile(spec), other);
  dialogs.QueueFile(taken.path);
  dialogs.QueueClick(QStringLiteral("Yes"));
  EXPECT_EQ(ui::Dialogs().SaveFile(spec), taken.path);
  const QString ask = ReplaceQuestion(QStringLiteral("taken.mid"));
  EXPECT_EQ(dialogs.modalTexts, (QStringList{ask, ask}));
  EXPECT_EQ(dialogs.fileDialogs.size(), 3);
  EXPECT_EQ(dialogs.unscripted, 0);
}

// The real save dialog asks before it returns a file that exists only when its spec says so, so
// that a command asking about its own name is not asked twice; after No it stays open.
TEST(DialogService, TheRealSaveDialogAsksAboutAnExistingFileOnlyWhenToldTo) {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  TakenFile taken;
  ui::FileDialogSpec spec;
  spec.folder = taken.dir.path();
  spec.defaultSuffix = QStringLiteral("mid");
  ui::QtDialogService real;
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirming" : "not confirming");
    spec.confirmReplace = confirm;
    // The user types the name, leaving its extension to the dialog, and presses Return.
    test_support::TypedName typed;
    test_support::TypeIntoNextFileDialog(QStringLiteral("taken"), typed);
    const QString chosen = real.SaveFile(spec);
    EXPECT_EQ(chosen, confirm ? QString() : taken.path);
    EXPECT_EQ(typed.questions,
              confirm ? QStringList{ReplaceQuestion(QStringLiteral("taken.mid"))} : QStringList());
    EXPECT_EQ(typed.openAfterNo, confirm);
    EXPECT_EQ(taken.Bytes(), "mine");
  }
}

// Names in the order a person reads them: numbers by their value, letters without regard to
// case; names that are otherwise the same by a plain comparison of their characters.
TEST(DialogService, FileNamesSortByTheValuesOfTheirNumbers) {
  struct Row {
    const char* before;
    const char* after;
  };
  const Row rows[] = {
      {"1 Guitar melody in C3_1.ztl", "2 Guitar melody in C3_2.ztl"},
      {"2 Guitar melody in C3_2.ztl", "10 Guitar and guitar in C4_1.ztl"},
      {"9 Distortion guitar in C3_1.ztl", "10 Guitar and guitar in C4_1.ztl"},
      {"RockBeat_2.ztl", "RockBeat_10.ztl"},
      {"Beat 2b", "Beat 2c"},
      {"beat", "Beat 1"},
      {"Beat", "beat"},
      {"Beat 007", "Beat 8"},
      {"Beat 07", "Beat 7"},
      {"Piano in B3m_1.ztl", "Piano in C3_1.ztl"},
      {"99999999999999999999 a", "100000000000000000000 a"},
  };
  for (const Row& r : rows) {
    const QString a = QString::fromUtf8(r.before), b = QString::fromUtf8(r.after);
    EXPECT_LT(ui::NaturalCompare(a, b), 0) << r.before << " before " << r.after;
    EXPECT_GT(ui::NaturalCompare(b, a), 0) << r.after << " after " << r.before;
  }
  EXPECT_EQ(ui::NaturalCompare(QStringLiteral("Beat 10"), QStringLiteral("Beat 10")), 0);
}

TEST(Events, ExceptionsAtTheBoundaryAreShownAsTheirText) {
  ui::ScriptedDialogService dialogs;
  ui::TTimer timer(nullptr, "t", 1);
  timer.OnTimer = [&](QObject*) {
    timer.SetEnabled(false);
    throw std::runtime_error("Invalid MIDI channel number (17)");
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(test_support::SpinUntil([&] { return !dialogs.messages.isEmpty(); }));
  EXPECT_EQ(dialogs.messages, QStringList{"Invalid MIDI channel number (17)"});

  // An event handler of a widget: the application object catches it.
  struct Thrower : QWidget {
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw std::runtime_error("from an event");
      return QWidget::event(e);
    }
  } w;
  QEvent ev(QEvent::User);
  QCoreApplication::sendEvent(&w, &ev);
  EXPECT_EQ(dialogs.messages.last(), "from an event");

  // Fired from code, the exception goes back to the caller.
  ui::Handler h = [](QObject*) { throw std::runtime_error("to the caller"); };
  EXPECT_THROW(ui::Fire(h, nullptr), std::runtime_error);
}

}  // namespace
