#pragma once
// A private X server (Xvfb) for the benchmarks that time the window as a user sees it: offscreen
// windows paint nothing, so what painting costs shows only on a real display.
//
// `--display=WxH` among a benchmark's arguments starts a server of that size before the
// application exists and points the xcb platform at it; without the option the benchmark runs
// offscreen. The option is taken out of the arguments, so that the benchmark library does not
// see it.
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "tests/XServer.h"

namespace bench_support {

class XDisplay {
 public:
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
      if (!server_.Start(size_)) return false;
      qputenv("QT_QPA_PLATFORM", "xcb");
      return true;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
  }

  // The screen's size, empty when offscreen.
  QSize Size() const { return size_; }
  bool Real() const { return !size_.isEmpty(); }
  void Stop() { server_.Stop(); }

 private:
  QSize size_;
  test_support::PrivateXServer server_;  // the same server the window tests start
};

}  // namespace bench_support
