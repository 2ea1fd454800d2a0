#pragma once
// Reading the lines of a project file by number, with the conversions of ProjectReader.h; the
// first line that does not convert ends the reading and says why. Shared by the whole-file
// reader and the track import.
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>

#include "project/format/ProjectReader.h"

namespace project {

// Reads the lines by number; the first line that does not convert ends the reading.
class LineReader {
 public:
  explicit LineReader(const QStringList& lines) : lines_(lines) {}

  bool Failed() const { return failedLine_ >= 0; }
  int FailedLine() const { return failedLine_; }
  const QString& Error() const { return error_; }

  const QString& Text(int n) const { return lines_.at(n); }
  bool Flag(int n) const { return lines_.at(n) == QStringLiteral("1"); }

  template <class T>
  void Whole(int n, T& field) {
    int32_t v = 0;
    if (!Convert(n, v)) return;
    field = static_cast<T>(v);  // a narrower field keeps the low bits
  }
  void Real(int n, double& field) {
    double v = 0;
    if (Failed()) return;
    if (!ParseReal(lines_.at(n), v))
      return Fail(n, QStringLiteral("'%1' is not a valid floating point value"));
    field = v;
  }
  void Color(int n, uint32_t& field) {
    double v = 0;
    Real(n, v);
    if (Failed()) return;
    const bool isColor = v >= 0 && v <= 4294967295.0 && std::floor(v) == v;
    field = isColor ? static_cast<uint32_t>(v) : 0;
  }
  // A line the song does not take back: a value where it converts, else the default stays.
  template <class T>
  void Lenient(int n, T& field) {
    int32_t v = 0;
    if (ParseWhole(lines_.at(n), v)) field = static_cast<T>(v);
  }
  // A cell's key: 0 major, 1 minor; other numbers are taken as the nearer of the two.
  void Key(int n, int32_t& field) {
    int32_t v = 0;
    if (!Convert(n, v)) return;
    field = v <= 0 ? 0 : 1;
  }
  void Slot(int n, int& box) {
    if (lines_.at(n).isEmpty()) {
      box = 0;
      return;
    }
    int32_t v = 0;
    if (!Convert(n, v)) return;
    box = v >= 1 && v <= 8 ? v : 0;
  }

 private:
  bool Convert(int n, int32_t& v) {
    if (Failed()) return false;
    if (ParseWhole(lines_.at(n), v)) return true;
    Fail(n, QStringLiteral("'%1' is not a valid integer value"));
    return false;
  }
  void Fail(int n, const QString& format) {
    failedLine_ = n;
    error_ = format.arg(QuotedHead(lines_.at(n)));
  }

  const QStringList& lines_;
  int failedLine_ = -1;
  QString error_;
};

}  // namespace project
