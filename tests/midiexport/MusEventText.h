#pragma once
// Events written and read as short texts, for the converter tests: "10:90 3C 64" is a note-on
// with a delay of 10. Channel events give their two (or one) data bytes; F0 and F7 their data;
// FF its type and data bytes, or its value for a tempo ("FF 51 =600000") and its text for the
// text events ("FF 03 'Name'").
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "midiexport/sequence/model/Command.h"

namespace midiseq_test {

inline bool IsTextType(uint8_t type) {
  return type >= 0x01 && type <= 0x07;
}

inline midiseq::Command Ev(const char* text) {
  midiseq::Command e;
  QString s = QString::fromUtf8(text);
  const qsizetype colon = s.indexOf(u':');
  if (colon >= 0) {
    e.Ticks = s.left(colon).toULongLong();
    s = s.mid(colon + 1);
  }
  const qsizetype quote = s.indexOf(u'\'');
  if (quote >= 0) {
    e.DataString = s.mid(quote + 1).chopped(1).toLatin1();
    e.Len = uint64_t(e.DataString.size());
    s = s.left(quote);
  }
  QStringList parts = s.split(u' ', Qt::SkipEmptyParts);
  e.Status = uint8_t(parts.takeFirst().toUInt(nullptr, 16));
  std::vector<uint8_t> rest;
  for (const QString& p : parts) {
    if (p.startsWith(u'='))
      e.Value = p.mid(1).toLongLong();
    else
      rest.push_back(uint8_t(p.toUInt(nullptr, 16)));
  }
  if (e.Status < 0xF0) {
    if (rest.size() > 0) e.BParm1 = rest[0];
    if (rest.size() > 1) e.BParm2 = rest[1];
  } else if (e.Status == 0xFF) {
    e.BParm1 = rest.empty() ? 0 : rest[0];
    if (!rest.empty()) rest.erase(rest.begin());
    if (!IsTextType(e.BParm1)) {
      e.DataArray = rest;
      e.Len = rest.size();
    }
  } else if (e.Status == 0xF0 || e.Status == 0xF7) {
    e.DataArray = rest;
    e.Len = rest.size();
  }
  return e;
}

inline std::vector<midiseq::Command> Evs(std::initializer_list<const char*> texts) {
  std::vector<midiseq::Command> out;
  for (const char* t : texts) out.push_back(Ev(t));
  return out;
}

inline std::string Show(const midiseq::Command& e) {
  auto hex = [](uint8_t b) { return QString::asprintf("%02X", b).toStdString(); };
  std::string s = std::to_string(e.Ticks) + ":" + hex(e.Status);
  const uint8_t kind = e.Status & 0xF0;
  if (e.Status < 0x80) return s;
  if (e.Status < 0xF0) {
    s += " " + hex(e.BParm1);
    if (kind != 0xC0 && kind != 0xD0) s += " " + hex(e.BParm2);
    return s;
  }
  if (e.Status == 0xFF) {
    s += " " + hex(e.BParm1);
    if (IsTextType(e.BParm1)) return s + " '" + e.DataString.toStdString() + "'";
    if (e.BParm1 == 0x51) s += " =" + std::to_string(e.Value);
  }
  if (e.Status == 0xF0 || e.Status == 0xF7 || e.Status == 0xFF)
    for (uint8_t b : e.DataArray) s += " " + hex(b);
  return s;
}

inline std::vector<std::string> Show(const std::vector<midiseq::Command>& events) {
  std::vector<std::string> out;
  for (const midiseq::Command& e : events) out.push_back(Show(e));
  return out;
}

}  // namespace midiseq_test
