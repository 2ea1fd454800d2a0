// Time from process start to the end of Zentrillo's staged start-up, and until its built-in
// synthesizer has its SoundFont (when the first notes can sound), against the time until
// Clefwarden's window and a bare QWidget are shown, all offscreen with a fresh home folder.
// The user's cache folder is kept from run to run, as on a desktop: the first start makes the
// decoded SoundFont there (shown on its own), the others load it. Prints the medians and the
// ratios. Run with the test servers up (scripts/test-servers.sh) for real devices.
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
                                      bool withProperties, const QString& cacheHome) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZT_TRACE_WINDOWS", "1");
  env.insert("HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", QDir(home.path()).filePath("runtime"));
  env.insert("XDG_DATA_HOME", QDir(home.path()).filePath("share"));
  env.insert("XDG_CACHE_HOME", cacheHome);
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
  QTemporaryDir cache;
  const QStringList zentrilloLines = {"start-up complete", "synthesizer ready"};
  const std::vector<double> first =
      MillisecondsUntil("Zentrillo", zentrilloLines, true, cache.path());
  std::vector<double> zt, synth, clefwarden, plain;
  for (int i = 0; i < runs; ++i) {
    const std::vector<double> z =
        MillisecondsUntil("Zentrillo", zentrilloLines, true, cache.path());
    zt.push_back(z[0]);
    synth.push_back(z[1]);
    clefwarden.push_back(
        MillisecondsUntil("Clefwarden", {"window shown: Clefwarden"}, false, cache.path())[0]);
    plain.push_back(
        MillisecondsUntil("startup_plain_window", {"window shown: plain"}, false, cache.path())[0]);
  }
  const double a = Median(zt), s = Median(synth), c = Median(clefwarden), p = Median(plain);
  std::printf("Zentrillo start-up:          %.1f ms (median of %d)\n", a, runs);
  std::printf("synthesizer ready:           %.1f ms (median of %d)\n", s, runs);
  std::printf("first start (copy made):     %.1f ms start-up, %.1f ms synthesizer ready\n",
              first[0], first[1]);
  std::printf("Clefwarden window:           %.1f ms (median of %d)\n", c, runs);
  std::printf("plain QWidget window:        %.1f ms (median of %d)\n", p, runs);
  std::printf("start-up / Clefwarden:       %.2f\n", a / c);
  std::printf("start-up / QWidget:          %.2f\n", a / p);
  std::printf("synthesizer / QWidget:       %.2f\n", s / p);
  std::printf("Clefwarden / QWidget:        %.2f\n", c / p);
  return 0;
}
