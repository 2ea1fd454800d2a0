#pragma once
// A fixed family of values numbered First..Last (tracks 1..12, channels 1..16), indexed by
// their own numbers.
#include <array>
#include <cassert>
#include <cstddef>

namespace platform {

template <class T, int First, int Last>
class Indexed {
 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;

  T& operator[](int n) {
    assert(n >= First && n <= Last);
    return values_[static_cast<std::size_t>(n - First)];
  }
  const T& operator[](int n) const {
    assert(n >= First && n <= Last);
    return values_[static_cast<std::size_t>(n - First)];
  }
  // Element by element, so that a family of atomics can be filled too.
  template <class V>
  void Fill(const V& v) {
    for (T& x : values_) x = v;
  }
  auto begin() { return values_.begin(); }
  auto end() { return values_.end(); }
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }
  bool operator==(const Indexed&) const = default;

 private:
  std::array<T, static_cast<std::size_t>(Last - First + 1)> values_{};
};

}  // namespace platform
