/*
 * Draws long runs from one static generator and checks their bounds, spread and repeatability.
 * That generator is shared state: a call moves it on, so a test that compares sequences sets the
 * seed just before each run.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/ClassState.h"

namespace orbek {
namespace {

std::vector<float> draws(int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i)
    values.push_back(Random::value());
  return values;
}

// The shift leaves 13668795, and 13668795 / 16777215 is about 0.8147. The divisor is 2^24 - 1, so
// all 24 bits set give exactly 1. No draw may come before this one.
TEST(Random, SameSeedSameNumbersOnEveryPlatform) {
  // The generator is the standard 32-bit Mersenne Twister, whose first output for seed 5489
  // is 3499211612; value() keeps its top 24 bits.
  EXPECT_EQ(Random::value(), static_cast<float>(3499211612u >> 8) / 16777215.0f);

  Random::setSeed(1234);
  const std::vector<float> first = draws(50);
  Random::setSeed(1234);
  EXPECT_EQ(draws(50), first);
  Random::setSeed(1235);
  EXPECT_NE(draws(50), first);
}

TEST(Random, ClassStateResetRestoresTheDefaultSeed) {
  Random::setSeed(99);
  draws(10);
  ClassState::resetAll();
  const std::vector<float> afterReset = draws(5);
  Random::setSeed(Random::kDefaultSeed);
  EXPECT_EQ(draws(5), afterReset);
}

struct IntRange {
  int a, b;
  std::set<int> expected;  // every value a long run must produce, and nothing else
};

// An empty or reversed range gives its first argument, as {3, 3} and {5, 2} show.
TEST(Random, IntegerRangeExcludesTheUpperEnd) {
  const IntRange cases[] = {
      {0, 1, {0}}, {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}}, {3, 3, {3}}, {5, 2, {5}},
  };
  for (const IntRange& c : cases) {
    SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << ")");
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
      seen.insert(Random::range(c.a, c.b));
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(Random, IntegerRangeCoversTheWholeIntSpanWithoutOverflow) {
  for (int i = 0; i < 1000; ++i) {
    // INT_MAX - INT_MIN is 2^32 - 1, which does not fit in an int.
    const int v = Random::range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
  EXPECT_EQ(Random::range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, FloatRangeStaysWithinBothEndsInEitherOrder) {
  // Each starts at the opposite end, so the draws have to pull them apart.
  float lowest = 1.0f, highest = -1.0f;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::range(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    const float reversed = Random::range(0.3f, 0.1f);
    ASSERT_GE(reversed, 0.1f);
    ASSERT_LE(reversed, 0.3f);
  }
  EXPECT_LT(lowest, -0.99f);
  EXPECT_GT(highest, 0.99f);
  EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ValueIsInTheUnitIntervalAndRoughlyUniform) {
  const std::vector<float> values = draws(20000);
  double sum = 0;
  for (float v : values) {
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  // The mean of 20000 uniform draws has a standard deviation near 0.002, so 0.02 leaves ample
  // room.
  EXPECT_NEAR(sum / values.size(), 0.5, 0.02);
}

TEST(Random, SpherePoints) {
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
    EXPECT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace orbek
