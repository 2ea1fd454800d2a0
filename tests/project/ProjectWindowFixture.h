#pragma once
// The main window of a stopped song with an empty lyrics editor, a folder of its own for project
// files, and helpers that save as a user does and wait for the file thread's result.
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "grid/GridGeometry.h"
#include "grid/GridPanel.h"
#include "project/format/ProjectWriter.h"
#include "tests/TestSupport.h"
#include "tests/project/FormatSupport.h"
#include "tests/transport/TransportFixture.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"

namespace project_test {

class ProjectWindow : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    Settle();
    f->MemoATxt->setReadOnly(false);
    f->MemoATxt->clear();
    f->LyricsEncoding = 0;
    f->sTxtFileName.clear();
    f->sOrigFile.clear();
    f->TextModified = f->PlayAKar = f->AddProgress = false;
    f->NewProjOpened = f->NotWriteUndo = f->WriteUndoProj = f->BlockUndo = false;
    f->LoadUndoProj = f->ClosingProj = false;
    f->LblProj->setText(QStringLiteral("Project :"));
    f->SpBtnSaveProj->setEnabled(true);  // as at the end of the start-up
    f->sNewProjName.clear();
  }
  void TearDown() override {
    Settle();
    TransportTest::TearDown();
  }
  // Every write asked for is on disk and its result has come back to the window.
  void Settle() {
    f->WaitForProjectWrites();
    ASSERT_TRUE(test_support::SpinUntil([this] { return !f->ProjectSaveRunning(); }));
    QCoreApplication::processEvents();
  }
  QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
  // A project file of `v` in the test's folder.
  QString Write(const QString& name, const project::ProjectValue& v) {
    const QString path = Path(name);
    EXPECT_TRUE(WriteAll(path, project::WriteProjectBytes(v)));
    return path;
  }
  // A click on a control, and the wait for what it started to settle.
  void Click(QWidget* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, 2));
    Settle();
  }
  // Open, with `path` chosen in its file dialog.
  void Open(const QString& path) {
    dialogs.QueueFile(path);
    Click(f->SpBtnOpenProj);
  }
  // A key pressed and released while a control of the window has the focus.
  void Key(int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(f->SpBtnOpenProj, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(f->SpBtnOpenProj, &release);
    Settle();
  }
  // A click on Save, and the wait for its result.
  void ClickSave() {
    QTest::mouseClick(f->SpBtnSaveProj, Qt::LeftButton, {}, QPoint(2, 2));
    Settle();
  }
  void Lyrics(const QString& text) {
    f->MemoATxt->setPlainText(text);
    f->TextModified = true;
  }
  QStringList FileLines(const QString& path) const { return CrLfLines(ReadAll(path)); }
  // A click of the mouse on a cell of the grid.
  void ClickCell(int n) {
    QTest::mouseClick(f->GridPanel, Qt::LeftButton, {}, grid::CellRect(n).center());
  }

  QTemporaryDir folder;
};

}  // namespace project_test
