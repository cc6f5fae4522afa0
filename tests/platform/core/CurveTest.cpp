#include "platform/core/Curve.h"

#include <limits>

#include <gtest/gtest.h>

namespace orbek {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Sample {
  float time;
  float expected;
};

void expectSamples(const Curve& curve, std::initializer_list<Sample> samples) {
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.time);
    EXPECT_NEAR(curve.evaluate(s.time), s.expected, 1e-5f);
  }
}

TEST(Curve, EmptyIsZeroAndOneKeyIsConstant) {
  expectSamples(Curve(), {{-1, 0}, {0, 0}, {5, 0}});
  expectSamples(Curve({{2.0f, 7.0f, 1.0f, 1.0f}}), {{-1, 7}, {2, 7}, {5, 7}});
}

TEST(Curve, FactoriesAndClampingOutsideTheKeys) {
  expectSamples(Curve::linear(0, 0, 2, 4), {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {3, 4}});
  expectSamples(Curve::linear(1, 3, 1, 9), {{0, 3}, {1, 3}, {2, 3}});
  expectSamples(Curve::constant(0, 1, 7), {{-5, 7}, {0.5f, 7}, {5, 7}});
}

TEST(Curve, HermiteBetweenKeys) {
  // Flat tangents: the smooth step 3s^2 - 2s^3.
  expectSamples(Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}),
                {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
  // Leaving with slope 2 towards a flat key at the same value: (s^3 - 2s^2 + s) * 2.
  expectSamples(Curve({{0, 0, 0, 2}, {1, 0, 0, 0}}), {{0.5f, 0.25f}, {0.25f, 0.28125f}});
  // Tangents are per unit of time: a span of 2 doubles their effect at the same s.
  expectSamples(Curve({{0, 0, 0, 1}, {2, 0, 0, 0}}), {{1, 0.25f}});
  // The arriving key's in tangent counts, its out tangent does not.
  expectSamples(Curve({{0, 0, 5, 0}, {1, 0, -2, 9}}), {{0.5f, 0.25f}});
}

TEST(Curve, InfiniteTangentHoldsTheEarlierValue) {
  const Curve stepped({{0, 1, 0, kInfinity}, {1, 3, 0, 0}});
  expectSamples(stepped, {{0, 1}, {0.5f, 1}, {0.999f, 1}, {1, 3}});
}

TEST(Curve, KeysAreSortedAndTheLaterOfEqualTimesWins) {
  Curve curve({{1, 10, 0, 0}, {0, 0, 0, 0}});
  curve.addKey({0.5f, 5, 0, 0});
  ASSERT_EQ(curve.keys().size(), 3u);
  EXPECT_EQ(curve.keys()[1].time, 0.5f);
  expectSamples(curve, {{0.5f, 5}, {0.75f, 7.5f}});

  const Curve jump({{0, 0, 0, 0}, {1, 5, 0, 0}, {1, 10, 0, 0}, {2, 10, 0, 0}});
  expectSamples(jump, {{1, 10}, {1.5f, 10}});
  EXPECT_NEAR(jump.evaluate(0.9999f), 5.0f, 1e-3f);
}

TEST(Curve, NanTimeReadsTheFirstKey) {
  EXPECT_EQ(Curve::linear(0, 2, 1, 4).evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

}  // namespace
}  // namespace orbek
