#pragma once
// Draws given by the test, in order, through the program's one random source; the range of
// every draw is recorded. A draw past the script's end gives 0 and is counted.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/core/RandomSource.h"

namespace generators_test {

class ScriptedDraws {
 public:
  ScriptedDraws() {
    platform::ScriptRandom([this](int n) {
      ranges.push_back(n);
      if (next_ < values.size()) return values[next_++];
      ++overrun;
      return 0;
    });
  }
  ~ScriptedDraws() { platform::ScriptRandom({}); }
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;

  ScriptedDraws& Add(int v) {
    values.push_back(v);
    return *this;
  }
  ScriptedDraws& Add(std::initializer_list<int> vs) {
    values.insert(values.end(), vs);
    return *this;
  }
  ScriptedDraws& Add(const std::vector<int>& vs) {
    values.insert(values.end(), vs.begin(), vs.end());
    return *this;
  }
  // Every scripted draw was taken and none more.
  void ExpectAllTaken() const {
    EXPECT_EQ(next_, values.size()) << "draws left over";
    EXPECT_EQ(overrun, 0) << "draws past the script";
  }

  std::vector<int> values;
  std::vector<int> ranges;
  int overrun = 0;

 private:
  size_t next_ = 0;
};

// The same range n times.
inline std::vector<int> Times(int count, int n) {
  return std::vector<int>(static_cast<size_t>(count), n);
}
inline std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace generators_test
