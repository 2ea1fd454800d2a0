#pragma once
// A null sink of one test's own on the PulseAudio test server, removed again with the object:
// what the test plays there and records from its monitor is nobody else's, while the other
// tests of the run play into the server's default sink beside it.
#include <unistd.h>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "tests/TestSupport.h"

namespace test_support {

class PrivateSink {
 public:
  // Whether silence plays into the sink for its whole life. Without a stream already running,
  // the first stream on a new null sink stalls for seconds: a test that records the program's
  // sound from the monitor wants it; a test that counts the sink's streams does not.
  enum class Silence { None, Playing };

  // `stem` names the sink; the process id keeps two runs of one test apart.
  explicit PrivateSink(const QString& stem, Silence silence = Silence::None)
      : name_(QStringLiteral("zt_%1_%2").arg(stem).arg(getpid())),
        description_(QStringLiteral("Zt%1Sink%2").arg(stem).arg(getpid())) {
    module_ = Pactl({"load-module", "module-null-sink", "sink_name=" + name_,
                     "sink_properties=device.description=" + description_})
                  .toInt();
    if (module_ > 0 && silence == Silence::Playing)
      keepAlive_.start(QStringLiteral("pacat"),
                       {"--raw", "--latency-msec=10", "--rate=48000", "--channels=2",
                        "--format=s16le", "-d", name_, "/dev/zero"});
  }
  ~PrivateSink() {
    if (keepAlive_.state() != QProcess::NotRunning) {
      keepAlive_.kill();
      keepAlive_.waitForFinished(kDeadlineMs);
    }
    if (module_ > 0) Pactl({"unload-module", QString::number(module_)});
  }
  PrivateSink(const PrivateSink&) = delete;
  PrivateSink& operator=(const PrivateSink&) = delete;

  bool Loaded() const { return module_ > 0; }
  // The server's name of the sink, and of the source that hears what it plays.
  const QString& Name() const { return name_; }
  QString Monitor() const { return name_ + QStringLiteral(".monitor"); }
  // The name the program's device lists show.
  const QString& Description() const { return description_; }

  // Whether the test server answers; a test that needs it is skipped without it.
  static bool ServerRuns() { return !Pactl({QStringLiteral("info")}).isEmpty(); }
  // What `pactl ARGS` prints, trimmed; empty when it fails.
  static QString Pactl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(kDeadlineMs) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0)
      return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }

 private:
  QString name_, description_;
  int module_ = 0;
  QProcess keepAlive_;
};

}  // namespace test_support
