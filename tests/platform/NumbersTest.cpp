#include <gtest/gtest.h>

#include <set>

#include "platform/core/Numbers.h"
#include "platform/core/RandomSource.h"

namespace {

TEST(Numbers, RoundsHalvesToEven) {
  const std::pair<double, int64_t> cases[] = {{0.5, 0},    {1.5, 2},       {2.5, 2},
                                              {-0.5, 0},   {-1.5, -2},     {2.4999, 2},
                                              {2.5001, 3}, {115.3846, 115}};
  for (auto [v, r] : cases) EXPECT_EQ(platform::Round(v), r) << v;
  EXPECT_EQ(platform::Round(60000.0L / 130.0L / 4.0L), 115);
}

TEST(Numbers, ReadsDecimalsWithPointOrComma) {
  double v = -1;
  EXPECT_TRUE(platform::ParseDecimal("0,25", v));
  EXPECT_DOUBLE_EQ(v, 0.25);
  EXPECT_TRUE(platform::ParseDecimal(" 130.5 ", v));
  EXPECT_DOUBLE_EQ(v, 130.5);
  EXPECT_FALSE(platform::ParseDecimal("abc", v));
  EXPECT_FALSE(platform::ParseDecimal("nan", v));
  EXPECT_DOUBLE_EQ(v, 130.5);
  EXPECT_EQ(platform::FormatDecimal(0.5, 1), "0.5");
}

TEST(RandomSource, SeededDrawsRepeatAndStayInRange) {
  platform::SeedRandom(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(platform::Draw(7));
  platform::SeedRandom(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(platform::Draw(7), first[i]);
  for (int v : first) EXPECT_TRUE(v >= 0 && v < 7);
  EXPECT_EQ(platform::Draw(0), 0);
  EXPECT_EQ(platform::Draw(-3), 0);
  platform::ScriptRandom([](int n) { return n + 5; });
  EXPECT_EQ(platform::Draw(4), 3);
  platform::ScriptRandom([](int) { return -2; });
  EXPECT_EQ(platform::Draw(4), 0);
  platform::ScriptRandom({});
}

TEST(RandomSource, OneSeedGivesTheSameDrawsOnEveryBuildAndTheClockANewSeries) {
  // The engine's series is fixed by the language standard; the mapping is our own.
  platform::SeedRandom(42);
  std::vector<int> draws;
  for (int i = 0; i < 12; ++i) draws.push_back(platform::Draw(10));
  EXPECT_EQ(draws, (std::vector<int>{6, 4, 0, 2, 1, 8, 6, 4, 0, 7, 5, 2}));

  platform::SeedRandomFromClock();
  const int a = platform::Draw(1 << 30);
  platform::SeedRandomFromClock();
  const int b = platform::Draw(1 << 30);
  EXPECT_NE(a, b);
}

}  // namespace
