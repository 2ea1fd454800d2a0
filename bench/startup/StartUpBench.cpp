// Time from process start to the end of Zentrillo's staged start-up, against the start of
// Clefwarden's plain window, both offscreen with a fresh home folder, and the time until the
// built-in synthesizer has its SoundFont. Prints the medians and the ratio. Run with the test
// servers up (scripts/test-servers.sh) for real devices.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/TextFile.h"
#include "shell/PropFile.h"

namespace {

// Milliseconds from the start of `program` until each of `lines` is printed (20 s at most).
std::vector<double> MillisecondsUntil(const QString& program, const QStringList& lines,
                                      bool withProperties) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZT_TRACE_WINDOWS", "1");
  env.insert("HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", QDir(home.path()).filePath("runtime"));
  env.insert("XDG_DATA_HOME", QDir(home.path()).filePath("share"));
  QDir().mkpath(QDir(home.path()).filePath("runtime"));
  QFile::setPermissions(QDir(home.path()).filePath("runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (withProperties) {
    // A second start: a valid properties file, so no dialog is shown.
    const QString dir = QDir(home.path()).filePath("share/XKRegistration");
    QDir().mkpath(dir);
    platform::SaveLines(QDir(dir).filePath("Zentrillo72Properties"), prop_file::DefaultLines());
  }
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  QElapsedTimer t;
  t.start();
  p.start(QCoreApplication::applicationDirPath() + "/" + program, {});
  QByteArray out;
  std::vector<double> ms(lines.size(), -1);
  while (std::count(ms.begin(), ms.end(), -1.0) > 0 && t.elapsed() < 20000) {
    p.waitForReadyRead(5);
    out += p.readAll();
    for (int i = 0; i < lines.size(); ++i)
      if (ms[i] < 0 && out.contains(lines[i].toUtf8()))
        ms[i] = static_cast<double>(t.nsecsElapsed()) / 1e6;
  }
  p.kill();
  p.waitForFinished(3000);
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  std::vector<double> zt, synth, plain;
  for (int i = 0; i < runs; ++i) {
    const std::vector<double> z =
        MillisecondsUntil("Zentrillo", {"start-up complete", "synthesizer ready"}, true);
    zt.push_back(z[0]);
    synth.push_back(z[1]);
    plain.push_back(MillisecondsUntil("Clefwarden", {"window shown: Clefwarden"}, false)[0]);
  }
  const double a = Median(zt), b = Median(plain);
  std::printf("Zentrillo start-up:   %.1f ms (median of %d)\n", a, runs);
  std::printf("synthesizer ready:    %.1f ms (median of %d)\n", Median(synth), runs);
  std::printf("plain Qt window:      %.1f ms (median of %d)\n", b, runs);
  std::printf("ratio:                %.2f\n", a / b);
  return 0;
}
