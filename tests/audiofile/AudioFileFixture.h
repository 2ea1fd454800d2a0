#pragma once
// The main window with scripted dialogs and a folder of generated audio files; every test ends
// with the audio file, the samples and the timed lyrics closed.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cmath>

#include "app/MainBlock.h"
#include "platform/audio/AudioChain.h"
#include "sequencer/lyrics/UnitAdd.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

// Timed lyrics as the lyrics list holds them: a time in milliseconds, then its text.
inline const QStringList kPairs{"10000", "one ",    "20000", "two ",
                                "30000", "/three ", "40000", "four "};

// A mono 16-bit PCM wave file of `frames` samples of a quiet tone.
inline bool WriteWave(const QString& path, int frames, int rate = 44100) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QDataStream out(&file);
  out.setByteOrder(QDataStream::LittleEndian);
  const quint32 data = static_cast<quint32>(frames) * 2;
  out.writeRawData("RIFF", 4);
  out << quint32(36 + data);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
  out.writeRawData("data", 4);
  out << data;
  for (int i = 0; i < frames; ++i)
    out << qint16(std::lround(3000 * std::sin(i * 2 * M_PI * 440 / rate)));
  return out.status() == QDataStream::Ok;
}

class AudioFileTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override {
    f = FormMain;
    ASSERT_TRUE(dir.isValid());
    // Drum lists of tracks 9 and 10 as the tracks' controls make them: "27 ..." to "87 ...".
    for (int t = 9; t <= 10; ++t) {
      if (!f->CBoxDrum[t]) {
        f->CBoxDrum[t] = new ui::TComboBox(f, QStringLiteral("CBoxDrum%1").arg(t));
        for (int k = 27; k <= 87; ++k) f->CBoxDrum[t]->AddItem(QString::number(k));
      }
    }
  }
  void TearDown() override {
    f->AddProgress = false;
    f->WillOpenA = false;
    f->SpBtnCloseA->Click();
    for (int t = 9; t <= 10; ++t) f->SpBtnCloseWave[t]->Click();
    f->MemoATxt->setReadOnly(false);
    f->MemoATxt->clear();
    f->TextModified = false;
    f->sTxtFileName.clear();
    f->TrackBarASync->SetValue(0);
    FormAdd->MemoWords->clear();
    f->DoPosChange = false;
  }

  QString Wave(const QString& name, int frames) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(WriteWave(path, frames));
    return path;
  }
  // Opening by name, as the open command and the project loaders do it.
  void Open(const QString& path) {
    f->sNewAFile = path;
    f->sNewExt1 = u'.' + QFileInfo(path).suffix().toLower();
    f->WillOpenA = true;
    f->SpBtnCloseA->Click();
  }
  QString Selected() const { return f->MemoATxt->textCursor().selectedText(); }

  TFormMain* f = nullptr;
  QTemporaryDir dir;
  ui::ScriptedDialogService dialogs;
};
