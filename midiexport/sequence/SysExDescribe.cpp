// The generic description of system-exclusive bytes.
#include "midiexport/sequence/SysExDescribe.h"

#include <algorithm>

namespace midiseq {

QString HexBytes(const std::vector<uint8_t>& data, size_t first, size_t count) {
  QString text;
  const size_t end = first + std::min(count, data.size() - std::min(first, data.size()));
  for (size_t i = first; i < end; ++i)
    text += QStringLiteral("%1").arg(QString::number(data[i], 16).toUpper(), 2, QChar(u'0'));
  return text;
}

QString DescribeSysEx(const std::vector<uint8_t>& data) {
  if (data.empty()) return {};
  return QStringLiteral("Data = ") + HexBytes(data);
}

}  // namespace midiseq
