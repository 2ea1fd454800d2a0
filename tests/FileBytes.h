#pragma once
// A file's bytes read and written whole, for tests that set files up and look at them.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace test_support {

// The file's bytes; "<unreadable>" for a file that cannot be opened.
inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace test_support
