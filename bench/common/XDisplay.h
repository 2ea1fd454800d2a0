#pragma once
// A private X server (Xvfb) for the benchmarks that time the window as a user sees it: offscreen
// windows paint nothing, so what painting costs shows only on a real display.
//
// `--display=WxH` among a benchmark's arguments starts a server of that size before the
// application exists and points the xcb platform at it; without the option the benchmark runs
// offscreen. The option is taken out of the arguments, so that the benchmark library does not
// see it.
#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace bench_support {

class XDisplay {
 public:
  XDisplay() = default;
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  ~XDisplay() { Stop(); }

  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(2000);
  }

  // Takes `--display=WxH` out of the arguments and starts that server, or chooses offscreen
  // without it. False (with the reason on standard error) when a server could not be started.
  bool UseArguments(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
      const QString arg = QString::fromLocal8Bit(argv[i]);
      if (!arg.startsWith(QStringLiteral("--display="))) continue;
      const QStringList wh = arg.mid(10).split(u'x');
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0) {
        std::fprintf(stderr, "--display takes WIDTHxHEIGHT\n");
        return false;
      }
      size_ = QSize(wh[0].toInt(), wh[1].toInt());
      return Start();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
  }

  // The screen's size, empty when offscreen.
  QSize Size() const { return size_; }
  bool Real() const { return !size_.isEmpty(); }

 private:
  bool Start() {
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) {
      std::fprintf(stderr, "Xvfb is not installed (Debian package xvfb)\n");
      return false;
    }
    // -displayfd: the server picks a free display itself and writes its number to stdout.
    process_.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                            QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("%1x%2x24").arg(size_.width()).arg(size_.height()),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    if (process_.waitForStarted(60000)) {
      while (!number.contains('\n') && process_.state() == QProcess::Running &&
             process_.waitForReadyRead(60000))
        number += process_.readAllStandardOutput();
    }
    bool ok = false;
    number.trimmed().toInt(&ok);
    if (!ok) {
      std::fprintf(stderr, "Xvfb did not start: %s\n", process_.readAllStandardError().constData());
      return false;
    }
    qputenv("DISPLAY", ":" + number.trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
  }

  QSize size_;
  QProcess process_;
};

}  // namespace bench_support
