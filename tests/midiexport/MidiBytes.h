#pragma once
// Bytes as hexadecimal text, golden files, and the independent readers of MIDI files.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <string>

namespace midiseq_test {

// "00 FF 2F 00" to bytes and back.
inline QByteArray Hex(const char* text) {
  return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline std::string ToHex(const QByteArray& bytes) {
  return bytes.toHex(' ').toUpper().toStdString();
}

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString GoldenPath(const char* name) {
  return QStringLiteral(ZT_TEST_DATA "/midiexport/") + QLatin1String(name);
}

// The lines with which a CMF and an MUS or IMS save stop when the song lacks the value, and
// what the user can do about it.
inline constexpr char kNoTicksPerSecond[] =
    "[-] Ticks Per Second is not defined. The song holds no Creative Music File clock: save it "
    "as .mid, or as .mus for an AdLib player.";
inline constexpr char kNoTicksPerBeat[] =
    "[-] Ticks Per Beat is not defined. The song holds no AdLib clock: save it as .mus, which "
    "converts its events to AdLib MUS.";

struct ReaderRun {
  bool available = false;  // the reader is installed
  int exitCode = -1;
  QString output;  // standard output, then standard error
};

inline ReaderRun Run(const QString& program, const QStringList& arguments) {
  ReaderRun run;
  run.available = true;
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(60000)) return run;
  run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  return run;
}

// Debian's python3 when python3-mido is installed for it, else empty.
inline QString PythonWithMido() {
  const QString python = QStringLiteral("/usr/bin/python3");
  if (!QFile::exists(python) || Run(python, {"-c", "import mido"}).exitCode != 0) return {};
  return python;
}

// The length of a MIDI file in milliseconds as python3-mido plays it, its tempo changes
// included; the output is the number alone.
inline ReaderRun ReadLengthWithMido(const QString& path) {
  const QString python = PythonWithMido();
  if (python.isEmpty()) return {};
  return Run(python, {"-c",
                      "import sys, mido\n"
                      "print('%.1f' % (mido.MidiFile(sys.argv[1]).length * 1000))\n",
                      path});
}

// python3-mido read strictly: a data byte above 127 fails the read, and so does a track that
// does not end with its end of track. Prints the header figures and every message.
inline ReaderRun ReadWithMido(const QString& path) {
  const QString python = PythonWithMido();
  if (python.isEmpty()) return {};
  static const char* kScript = R"(
import sys, mido
f = mido.MidiFile(sys.argv[1], clip=False)
for i, t in enumerate(f.tracks):
    if len(t) == 0 or t[-1].type != "end_of_track":
        sys.exit("track %d does not end with its end of track" % i)
print("type %d tracks %d division %d" % (f.type, len(f.tracks), f.ticks_per_beat))
for t in f.tracks:
    for m in t:
        print(m)
)";
  return Run(python, {"-c", kScript, path});
}

inline ReaderRun ReadWithMidicsv(const QString& path) {
  const QString midicsv = QStandardPaths::findExecutable(QStringLiteral("midicsv"));
  if (midicsv.isEmpty()) return {};
  return Run(midicsv, {path});
}

}  // namespace midiseq_test
