#pragma once
// Files for the writing tests, and what the independent readers (Debian's midicsv and
// python3-mido) make of a written file.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/viewer/notation/MidiBytes.h"

namespace write_support {

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    ADD_FAILURE() << "cannot write " << path.toStdString();
}

inline void WriteBytes(const QString& path, const midi_bytes::Bytes& bytes) {
  WriteBytes(path, midi_bytes::ToQByteArray(bytes));
}

inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline ProgramRun Run(const QString& program, const QStringList& args);

#ifdef ZT_CLEFWARDEN_CLI
// The score program's command line, as the tests' build gives it.
inline ProgramRun Clefwarden(const QStringList& args) {
  return Run(QStringLiteral(ZT_CLEFWARDEN_CLI), args);
}
#endif

inline ProgramRun Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  ProgramRun run;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(test_support::kDeadlineMs);
    ADD_FAILURE() << program.toStdString() << " did not end";
    return run;
  }
  if (p.exitStatus() == QProcess::NormalExit) run.exitCode = p.exitCode();
  run.out = p.readAllStandardOutput().toStdString();
  run.err = p.readAllStandardError().toStdString();
  return run;
}

// The midicsv dump of a file; nothing when midicsv is not installed.
inline std::optional<std::string> Midicsv(const QString& path) {
  const QString midicsv = QStandardPaths::findExecutable("midicsv");
  if (midicsv.isEmpty()) return std::nullopt;
  const ProgramRun run = Run(midicsv, {path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}

inline bool MidoAvailable() {
  static const bool available = Run("/usr/bin/python3", {"-c", "import mido"}).exitCode == 0;
  return available;
}

// Every lyric event as mido reads it: "chunk tick text", the text with Python's escapes.
inline std::vector<std::string> MidoLyrics(const QString& path) {
  static const char* kScript = R"(
import sys, mido
f = mido.MidiFile(sys.argv[1])
for i, track in enumerate(f.tracks):
    tick = 0
    for m in track:
        tick += m.time
        if m.type == "lyrics":
            print(i, tick, m.text.encode("unicode_escape").decode("ascii"))
)";
  const ProgramRun run = Run("/usr/bin/python3", {"-c", kScript, path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lyrics;
  size_t start = 0;
  for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
    lyrics.push_back(run.out.substr(start, end - start));
  return lyrics;
}

}  // namespace write_support
