#pragma once
// The score program's main window in a test: its own temporary folder (where the history
// snapshots go) and song folder, a recording MIDI output for its player, scripted dialogs, songs
// written as files, and lyric editing ended as the sheet ends it: a lyric saved into the model, the
// model written, the song reloaded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <optional>

#include "platform/core/Processes.h"
#include "platform/midi/RecordingMidi.h"
#include "tests/TestSupport.h"
#include "tests/viewer/sheetview/SheetFixtures.h"
#include "ui/ScriptedDialogService.h"
#include "viewer/window/MidiUndo.h"
#include "viewer/window/UnitMain.h"

namespace window_fixtures {

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

inline QByteArray SongBytes() {
  const auto bytes = sheet_fixtures::FourTracksWithLyrics();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

class WindowFixture : public ::testing::Test {
 protected:
  // The window finds the recording MIDI system with `outs` as its output devices, or the MIDI
  // system a test installed itself before.
  enum class OwnMidi { Install, Keep };
  explicit WindowFixture(std::initializer_list<const char*> outs = {"Test synth"},
                         OwnMidi own = OwnMidi::Install) {
    QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", temp.path().toUtf8());
    platform::SetProcessExitForTests([this](int code) {
      endCode = code;
      throw test_support::ProcessEnded(code);
    });
    for (const char* name : outs) midi->AddOut({name});
    if (own == OwnMidi::Install) platform::midi::InstallSystem(midi);
    form = std::make_unique<clefwarden::TFormMain>();
    form->show();
  }
  ~WindowFixture() override {
    form.reset();
    platform::midi::InstallSystem(nullptr);
    platform::SetProcessExitForTests([](int code) { throw test_support::ProcessEnded(code); });
  }

  QString SongPath(const QString& name) const { return QDir(songs.path()).filePath(name); }
  QString Snapshot(int n, const QString& song = QStringLiteral("song"),
                   const QString& ext = QStringLiteral(".mid")) const {
    return clefwarden::UndoSnapshotPath(temp.path(), song, n, ext);
  }

  // Writes the song and opens it with the Open button.
  QString OpenSong(const QString& name = QStringLiteral("song.mid"),
                   const QByteArray& bytes = SongBytes()) {
    const QString path = SongPath(name);
    WriteAll(path, bytes);
    dialogs.QueueFile(path);
    form->BtnOpemM->click();
    return path;
  }

  // Lyric editing that ends with a change: the first syllable becomes `syllable`.
  void EditLyrics(const char* syllable) {
    clefwarden::TMidiFile* model = form->ScoreFile();
    ASSERT_NE(model, nullptr);
    model->SaveALyricEvent(0, 0, QByteArray(syllable));
    ASSERT_TRUE(model->Write(model->FileName()));
    form->ReloadMidi();
  }

  std::shared_ptr<platform::midi::RecordingMidiSystem> midi =
      std::make_shared<platform::midi::RecordingMidiSystem>();
  QTemporaryDir temp;
  QTemporaryDir songs;
  ui::ScriptedDialogService dialogs;
  std::optional<int> endCode;
  std::unique_ptr<clefwarden::TFormMain> form;
};

}  // namespace window_fixtures
