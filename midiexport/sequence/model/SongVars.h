#pragma once
// The song variables: an ordered store of key and value text rows.
//
// A key occurs at most once and is compared exactly. Rows keep the order in which they were
// first stored; storing an existing key replaces its value in place. Numbers are kept as
// decimal text. A missing key or a bad text is never an error here: the readers give false.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace midiseq {

class SongVarStore;

// The value of `key` when the store holds a readable one, else `fallback`.
template <class T>
T VarOr(const SongVarStore& vars, const QString& key, T fallback);

class SongVarStore {
 public:
  struct Row {
    QString Key;
    QString Value;
    bool operator==(const Row&) const = default;
  };

  void SetVar(const QString& key, int32_t value);
  void SetVar(const QString& key, int64_t value);
  void SetVar(const QString& key, const QString& value);

  // The numeric readers take leading blanks, an optional sign and decimal digits. They give
  // true when the whole text was a number; otherwise `value` gets the number of the digits read
  // before the first unreadable character (0 when none) and they give false. A missing key
  // gives false and leaves `value` as it was. The 8-bit, 16-bit and signed 32-bit readers keep
  // the low bits of a 32-bit number, the unsigned 32-bit reader those of a 64-bit number.
  bool GetVar(const QString& key, uint8_t& value) const;
  bool GetVar(const QString& key, int8_t& value) const;
  bool GetVar(const QString& key, int32_t& value) const;
  bool GetVar(const QString& key, uint16_t& value) const;
  bool GetVar(const QString& key, uint32_t& value) const;
  // A decimal number written with "." or ","; false (value unchanged) when it is none.
  bool GetVar(const QString& key, float& value) const;
  bool GetVar(const QString& key, QString& value) const;

  // Reads a list of numbers separated by single blanks into a caller's array of fixed length:
  // item i goes to data[i] (its low 8 or 16 bits; an item that is no number gives 0), elements
  // beyond the items stay, items beyond the array are ignored. False only for a missing key.
  bool GetVarBytes(const QString& key, std::span<uint8_t> data) const;
  bool GetVarWords(const QString& key, std::span<uint16_t> data) const;

  bool DelVar(const QString& key);
  void Clear() { rows_.clear(); }

  const std::vector<Row>& Rows() const { return rows_; }

 private:
  const Row* Find(const QString& key) const;
  std::vector<Row> rows_;
};

// Reads `text` as an integer within [min, max] by the readers' rule above.
bool ParseWholeInteger(const QString& text, int64_t min, int64_t max, int64_t& value);

// The key of one row of a numbered family: the prefix and the number ("BNK_Idx#3").
inline QString NumberedKey(const char* prefix, int n) {
  return QLatin1String(prefix) + QString::number(n);
}

template <class T>
T VarOr(const SongVarStore& vars, const QString& key, T fallback) {
  T value{};
  return vars.GetVar(key, value) ? value : fallback;
}

}  // namespace midiseq
