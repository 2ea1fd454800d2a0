#pragma once
// A private X server (Xvfb) for the tests that judge what a user sees: window and dialog
// geometry, what is in view, clicks through the scaled view, paint activity. Offscreen widgets
// take other sizes and paint nothing, so these tests run on a real X display as well.
//
// A test binary given `--screen=WxH` starts its own server of that size before the
// application exists and runs on it with the xcb platform; without the option it runs
// offscreen. A server that cannot be started fails the run: a display test never passes unseen.
#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <cstdio>

#include "tests/TestSupport.h"

namespace test_support {

// The screen the tests run on: its size, and whether it is a real X display.
struct Screen {
  QSize size{1920, 1080};
  bool real = false;
};
inline Screen& CurrentScreen() {
  static Screen screen;
  return screen;
}

// Returns the size of `--screen=WxH` among the arguments, or an empty size.
inline QSize ScreenArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (!arg.startsWith(QStringLiteral("--screen="))) continue;
    const QStringList wh = arg.mid(9).split(u'x');
    if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
      return QSize(wh[0].toInt(), wh[1].toInt());
  }
  return {};
}

class PrivateXServer {
 public:
  PrivateXServer() = default;
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  ~PrivateXServer() { Stop(); }

  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(2000);
  }

  // Starts a server of `size` and points DISPLAY at it; false (with the reason on standard
  // error) when none could be started.
  bool Start(QSize size) {
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) {
      std::fprintf(stderr, "Xvfb is not installed (Debian package xvfb)\n");
      return false;
    }
    // -displayfd: the server picks a free display itself and writes its number to stdout.
    process_.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                            QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    if (process_.waitForStarted(kDeadlineMs)) {
      while (!number.contains('\n') && process_.state() == QProcess::Running &&
             process_.waitForReadyRead(kDeadlineMs))
        number += process_.readAllStandardOutput();
    }
    bool ok = false;
    number.trimmed().toInt(&ok);
    if (!ok) {
      std::fprintf(stderr, "Xvfb did not start: %s\n", process_.readAllStandardError().constData());
      return false;
    }
    qputenv("DISPLAY", ":" + number.trimmed());
    return true;
  }

 private:
  QProcess process_;
};

// For a test main: starts the server that `--screen=WxH` asks for and chooses the platform.
// Returns false when a server was asked for and could not be started.
inline bool UseScreenOfArguments(int argc, char** argv, PrivateXServer& server) {
  const QSize size = ScreenArgument(argc, argv);
  if (size.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
  }
  if (!server.Start(size)) return false;
  qputenv("QT_QPA_PLATFORM", "xcb");
  CurrentScreen() = Screen{size, true};
  return true;
}

}  // namespace test_support
