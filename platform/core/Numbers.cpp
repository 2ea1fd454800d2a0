#include "platform/core/Numbers.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace platform {

int64_t Round(double v) {
  return static_cast<int64_t>(std::nearbyint(v));
}
int64_t Round(long double v) {
  return static_cast<int64_t>(std::nearbyintl(v));
}

bool ParseDecimal(const QString& text, double& value) {
  QString t = text.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (ok && std::isfinite(v)) value = v;
  return ok && std::isfinite(v);
}

QString FormatDecimal(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

void WaitMoreThan(int ms) {
  using namespace std::chrono;
  const auto end = steady_clock::now() + milliseconds(ms) + microseconds(1);
  // Sleep most of the way, then spin briefly so the pause is not much longer than asked.
  while (steady_clock::now() < end) {
    const auto left = end - steady_clock::now();
    if (left > milliseconds(2)) std::this_thread::sleep_for(left - milliseconds(1));
  }
}

}  // namespace platform
