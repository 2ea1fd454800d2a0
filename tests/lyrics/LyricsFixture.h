/*
 * Runs lyrics tests against one main window that all suites in the process share: the first suite
 * creates it if FormMain is null, and later ones reuse it. Before a test, the Play and Stop
 * handlers are saved and replaced by ones that append to `pressed`, and the editor, file names and
 * lyric lists are emptied. Afterwards the handlers are put back and the audio file names cleared,
 * so that nothing carries over to the next test.
 */
#pragma once
// The main window with scripted dialogs, an empty lyrics editor and no audio file; Play and
// Stop only record that they were pressed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "platform/audio/FilePlayer.h"
#include "platform/audio/OggPlayer.h"
#include "sequencer/lyrics/LyricsText.h"
#include "sequencer/lyrics/UnitAdd.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

class LyricsFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
    FormStart->TimerStart->SetEnabled(false);
  }
  void SetUp() override {
    f = FormMain;
    savedPlay = f->SpBtnPlay->OnClick;
    savedStop = f->SpBtnStop->OnClick;
    // Both lambdas capture this fixture, so they must not stay on the shared window once the test
    // object is gone; TearDown takes them off.
    f->SpBtnPlay->OnClick = [this](QObject*) { pressed << "Play"; };
    f->SpBtnStop->OnClick = [this](QObject*) { pressed << "Stop"; };
    f->PlayAKar = f->AddProgress = false;
    f->MemoATxt->setReadOnly(false);
    f->MemoATxt->clear();
    f->LyricsEncoding = 0;
    f->TextModified = false;
    f->sTxtFileName.clear();
    f->sOrigFile.clear();
    f->LBoxAddData.clear();
    f->LBoxDataCopy.clear();
  }
  void TearDown() override {
    f->AddProgress = f->PlayAKar = false;
    f->ALDSAudioPlayer->SetFileName(QString());
    f->ALOggPlayer->SetFileName(QString());
    f->sExt1.clear();
    f->iAudioLength = 0;
    f->SpBtnPlay->OnClick = savedPlay;
    f->SpBtnStop->OnClick = savedStop;
  }

  void SetRows(const QStringList& rows) { lyrics::SetMemoRows(*f->MemoATxt, rows); }
  QStringList Rows() const { return lyrics::MemoRows(*f->MemoATxt); }
  QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives a marker text, so a comparison tells it from an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT_TRUE leaves only this function; the calling test is marked as failed but
    // goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The answer the next question dialog gets: "SpBtnYes", "SpBtnNo" or "SpBtnCancel".
  void Answer(const char* button) { dialogs.QueueClick(QString::fromLatin1(button)); }

  TFormMain* f = nullptr;
  ui::ScriptedDialogService dialogs;
  QTemporaryDir dir;
  QStringList pressed;
  ui::Handler savedPlay, savedStop;
};
