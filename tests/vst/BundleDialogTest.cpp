// The open dialog of the real dialog service takes a plug-in bundle (a folder) as the choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <functional>

#include "tests/RealDialogs.h"
#include "ui/DialogService.h"

TEST(BundleDialog, ChoosesABundleByOpenOrByEnteringIt) {
  QTemporaryDir dir;
  // The strings are compared exactly at the end, so cleanPath gives the expected path one plain
  // form, without doubled separators.
  const QString bundle = QDir::cleanPath(dir.filePath(QStringLiteral("Effect.vst3")));
  const QString folder = QDir::cleanPath(dir.filePath(QStringLiteral("Folder")));
  ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Contents")));
  ASSERT_TRUE(QDir().mkpath(folder));
  ui::FileDialogSpec spec;
  spec.folder = dir.path();
  spec.filter = QStringLiteral("VST Plugin (*.so *.vst3)");
  spec.bundleSuffixes = {QStringLiteral(".vst3")};

  struct Case {
    const char* what;
    std::function<void(QFileDialog&)> act;
    QString chosen;
  };
  const Case cases[] = {
      {"Open on a bundle",
       [&](QFileDialog& d) {
         d.selectFile(bundle);
         // The cast is needed because accept() is protected in QFileDialog but public in QDialog;
         // the call is virtual and still runs the file dialog's own version.
         static_cast<QDialog&>(d).accept();
       },
       bundle},
      // What the dialog reports when a double click enters a folder.
      {"entering a bundle", [&](QFileDialog& d) { Q_EMIT d.directoryEntered(bundle); }, bundle},
      {"entering a plain folder",
       [&](QFileDialog& d) {
         Q_EMIT d.directoryEntered(folder);
         // A plain folder is only a step on the way, so the dialog must still be open here;
         // reject() then ends it and OpenFile returns an empty string.
         EXPECT_TRUE(d.isVisible());
         d.reject();
       },
       QString()},
  };
  ui::QtDialogService real;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set up before OpenFile, which does not return until the dialog is closed.
    test_support::WhenShown(c.act);
    EXPECT_EQ(real.OpenFile(spec), c.chosen);
  }
}
