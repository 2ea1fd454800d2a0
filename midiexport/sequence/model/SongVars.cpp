/*
 * Stores the song variables as text rows in a vector and parses a number anew at each read.
 * Lookups scan the rows through Find, and ValueOf turns a missing row into a null text.
 * ReadInteger and ReadList take that null as "no such key" and pass other texts to
 * ParseWholeInteger, the one integer parser. The setters for numbers format them and end in the
 * text setter, which keeps keys unique.
 */
#include "midiexport/sequence/model/SongVars.h"

#include <QStringList>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/core/Numbers.h"

namespace midiseq {

bool ParseWholeInteger(const QString& text, int64_t min, int64_t max, int64_t& value) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t')) ++i;
  bool negative = false;
  if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) negative = text.at(i++) == u'-';
  int64_t v = 0;
  qsizetype digits = 0;
  for (; i < n; ++i, ++digits) {
    const char16_t c = text.at(i).unicode();
    if (c < u'0' || c > u'9') break;
    const int d = c - u'0';
    // A digit that would leave the range is unreadable, like any other character.
    if (!negative && v > (max - d) / 10) break;
    // Negative numbers are built downwards, so `min` can be read although its magnitude exceeds
    // `max`. Both tests run before the multiplication, so `v` cannot overflow. With the 32-bit
    // limits and v = 214748364, a 7 is taken and an 8 stops the loop, while after a minus sign the
    // 8 is still taken.
    if (negative && v < (min + d) / 10) break;
    v = negative ? v * 10 - d : v * 10 + d;
  }
  // Set on failure too: "12x" gives 12 and false. A trailing blank also makes the result false.
  value = v;
  return digits > 0 && i == n;
}

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

template <class T>
bool ReadInteger(const QString* text, int64_t min, int64_t max, T& value) {
  if (!text) return false;
  int64_t v = 0;
  const bool whole = ParseWholeInteger(*text, min, max, v);
  // For a uint8_t, "300" gives 44 and true.
  value = static_cast<T>(v);  // the low bits of the number read
  return whole;
}

template <class T>
bool ReadList(const QString* text, std::span<T> data) {
  if (!text) return false;
  // Splitting an empty text would yield one empty item and put 0 into data[0]; returning here
  // leaves the array as it was.
  if (text->isEmpty()) return true;
  // Empty parts keep later items at their index: "1", two blanks and "3" give 1, 0, 3.
  const QStringList items = text->split(u' ', Qt::KeepEmptyParts);
  for (size_t i = 0; i < data.size() && i < size_t(items.size()); ++i) {
    int64_t v = 0;
    data[i] =
        ParseWholeInteger(items[qsizetype(i)], kInt32Min, kInt32Max, v) ? static_cast<T>(v) : T(0);
  }
  return true;
}

}  // namespace

// The pointer goes into the vector, so it holds only until rows are next added or removed.
const SongVarStore::Row* SongVarStore::Find(const QString& key) const {
  for (const Row& r : rows_)
    if (r.Key == key) return &r;
  return nullptr;
}

void SongVarStore::SetVar(const QString& key, const QString& value) {
  for (Row& r : rows_)
    if (r.Key == key) {
      r.Value = value;
      return;
    }
  rows_.push_back({key, value});
}

void SongVarStore::SetVar(const QString& key, int32_t value) {
  SetVar(key, QString::number(value));
}

void SongVarStore::SetVar(const QString& key, int64_t value) {
  SetVar(key, QString::number(value));
}

static const QString* ValueOf(const SongVarStore::Row* row) {
  return row ? &row->Value : nullptr;
}

bool SongVarStore::GetVar(const QString& key, uint8_t& value) const {
  return ReadInteger(ValueOf(Find(key)), kInt32Min, kInt32Max, value);
}
bool SongVarStore::GetVar(const QString& key, int8_t& value) const {
  return ReadInteger(ValueOf(Find(key)), kInt32Min, kInt32Max, value);
}
bool SongVarStore::GetVar(const QString& key, int32_t& value) const {
  return ReadInteger(ValueOf(Find(key)), kInt32Min, kInt32Max, value);
}
bool SongVarStore::GetVar(const QString& key, uint16_t& value) const {
  return ReadInteger(ValueOf(Find(key)), kInt32Min, kInt32Max, value);
}
bool SongVarStore::GetVar(const QString& key, uint32_t& value) const {
  // The 64-bit range lets values above 2147483647 be read whole; under the 32-bit limits
  // 4000000000 would stop at its last digit.
  return ReadInteger(ValueOf(Find(key)), std::numeric_limits<int64_t>::min(),
                     std::numeric_limits<int64_t>::max(), value);
}

bool SongVarStore::GetVar(const QString& key, float& value) const {
  const Row* row = Find(key);
  double v = 0;
  // The size is tested first because casting a double beyond the float range is undefined.
  if (!row || !platform::ParseDecimal(row->Value, v) || std::fabs(v) > FLT_MAX) return false;
  value = static_cast<float>(v);
  return true;
}

bool SongVarStore::GetVar(const QString& key, QString& value) const {
  const Row* row = Find(key);
  if (!row) return false;
  value = row->Value;
  return true;
}

bool SongVarStore::GetVarBytes(const QString& key, std::span<uint8_t> data) const {
  return ReadList(ValueOf(Find(key)), data);
}

bool SongVarStore::GetVarWords(const QString& key, std::span<uint16_t> data) const {
  return ReadList(ValueOf(Find(key)), data);
}

bool SongVarStore::DelVar(const QString& key) {
  for (auto it = rows_.begin(); it != rows_.end(); ++it)
    if (it->Key == key) {
      rows_.erase(it);
      return true;
    }
  return false;
}

}  // namespace midiseq
