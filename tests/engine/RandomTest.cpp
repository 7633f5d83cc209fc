/*
 * Pins down the seeded generator: equal seeds give equal sequences, integer ranges leave out their
 * upper bound, and float ranges may reach both ends. The seeds are fixed, so the sampling tests
 * give the same result on each run.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace engine {
namespace {

TEST(RandomTest, SameSeedSameSequenceOnEveryMachine) {
  Random a(42), b(42), other(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint64_t x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    // One differing number in the hundred is enough; single matches between the two seeds are
    // allowed.
    differs |= x != other.NextU64();
  }
  EXPECT_TRUE(differs);

  // Fixed numbers: a change of generator or mapping would change every seeded run and replay.
  Random pinned(1);
  EXPECT_EQ(pinned.NextU64(), 0xb3f2af6d0fc710c5ull);
  pinned.Seed(1);
  EXPECT_EQ(pinned.NextU64(), 0xb3f2af6d0fc710c5ull) << "Seed restarts the sequence";
  pinned.Seed(7);
  // A braced list is evaluated left to right, so the three draws happen in the order they are
  // checked.
  const int ints[] = {pinned.Int(0, 100), pinned.Int(0, 100), pinned.Int(-50, 50)};
  EXPECT_EQ(ints[0], 94);
  EXPECT_EQ(ints[1], 74);
  EXPECT_EQ(ints[2], -12);
}

TEST(RandomTest, IntStaysBelowTheExclusiveBound) {
  struct Case {
    int min, max, lowest, highest;
  };
  const Case cases[] = {
      {0, 3, 0, 2},
      {-5, -2, -5, -3},
      {7, 7, 7, 7},  // empty range gives min
      {7, 3, 7, 7},
      {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
      {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
  };
  Random random(5);
  for (const Case& c : cases) {
    std::set<int> seen;
    // No case holds more than three values, so a thousand draws leave practically no chance of
    // missing one.
    for (int i = 0; i < 1000; ++i) seen.insert(random.Int(c.min, c.max));
    EXPECT_EQ(*seen.begin(), c.lowest) << c.min << ".." << c.max;
    EXPECT_EQ(*seen.rbegin(), c.highest) << c.min << ".." << c.max;
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1)) << "every value comes up";
  }
  for (int i = 0; i < 1000; ++i) {
    // The width of this range, 2^32 - 1, does not fit in an int.
    const int wide = random.Int(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
  }
}

TEST(RandomTest, FloatStaysWithinBothBounds) {
  Random random(9);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    const float f = random.Float(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    const float reversed = random.Float(3.0f, -2.0f);
    ASSERT_GE(reversed, -2.0f);
    ASSERT_LE(reversed, 3.0f);
    // The range spans only a handful of floats, so rounding could easily carry a result past a
    // bound.
    const float tight = random.Float(0.1f, 0.1000001f);
    ASSERT_GE(tight, 0.1f);
    ASSERT_LE(tight, 0.1000001f);
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  EXPECT_EQ(random.Float(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, StaticRangeUsesTheCurrentGenerator) {
  // The twin has the same seed and must draw in step, so each Range overload has to use up numbers
  // just as its member counterpart does.
  Random seeded(11), twin(11);
  Random::SetCurrent(&seeded);
  EXPECT_EQ(&Random::Current(), &seeded);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Random::Range(0, 1000), twin.Int(0, 1000));
    EXPECT_EQ(Random::Range(0.0f, 1.0f), twin.Float(0.0f, 1.0f));
  }
  // The current generator is a pointer to a local, so it is cleared before that local goes away.
  Random::SetCurrent(nullptr);
  EXPECT_NE(&Random::Current(), &seeded);
}

}  // namespace
}  // namespace engine
