/*
 * Checks a gradient that holds colour keys and alpha keys in two separate lists and blends each
 * list on its own at a given phase. Gradients are built from keys given in any order and with
 * times outside 0 to 1, then evaluated at, between and beyond the keys. Results are compared with
 * a small tolerance, except where a key's value should come back unchanged.
 */
#include "platform/core/Gradient.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace orbek {
namespace {

::testing::AssertionResult near(const Color& actual, const Color& expected) {
  // A NaN component fails as well, since comparing it with the tolerance is false.
  const float tolerance = 1e-5f;
  if (std::fabs(actual.r - expected.r) <= tolerance &&
      std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance &&
      std::fabs(actual.a - expected.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
         << expected.a << ")";
}

// Red to blue while fading out: the typical cue.
Gradient redToBlueFading() {
  // Each key is its value followed by its time, so the alpha keys read as 1 at time 0 and 0 at
  // time 1.
  return Gradient({{Color::red(), 0.0f}, {Color::blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
}

TEST(Gradient, WithoutKeysIsWhite) {
  const Gradient empty;
  EXPECT_EQ(empty.evaluate(0.0f), Color::white());
  EXPECT_EQ(empty.evaluate(0.7f), Color::white());
  // Colour keys only: opaque.
  const Gradient colourOnly({{Color{1, 0, 0, 0}, 0.0f}}, {});
  // The key's own alpha of 0 is ignored: alpha comes only from the alpha keys, and without them it
  // is 1.
  EXPECT_EQ(colourOnly.evaluate(0.5f), Color::red());
}

TEST(Gradient, BlendsColourAndAlphaSeparatelyAndClampsThePhase) {
  const Gradient g = redToBlueFading();
  struct Case {
    float phase;
    Color expected;
  };
  // At 0.25 the colour is three quarters red and one quarter blue, while alpha has fallen to 0.75.
  // A NaN phase reads as the start.
  const Case cases[] = {
      {0.0f, {1, 0, 0, 1}},
      {0.5f, {0.5f, 0, 0.5f, 0.5f}},
      {0.25f, {0.75f, 0, 0.25f, 0.75f}},
      {1.0f, {0, 0, 1, 0}},
      {-3.0f, {1, 0, 0, 1}},
      {1.5f, {0, 0, 1, 0}},
      {std::numeric_limits<float>::quiet_NaN(), {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    EXPECT_TRUE(near(g.evaluate(c.phase), c.expected));
  }
}

TEST(Gradient, HoldsEndKeysAndBlendsBetweenNeighbours) {
  // Sorted, the colours are red at 0.2, green at 0.5 and blue at 0.8. Phase 0.35 lies half way
  // between the first two and 0.65 half way between the last two; the single alpha key holds
  // throughout.
  const Gradient g({{Color::blue(), 0.8f}, {Color::red(), 0.2f}, {Color::green(), 0.5f}},
                   {{0.5f, 0.5f}});
  EXPECT_TRUE(near(g.evaluate(0.1f), {1, 0, 0, 0.5f}));
  EXPECT_TRUE(near(g.evaluate(0.35f), {0.5f, 0.5f, 0, 0.5f}));
  EXPECT_TRUE(near(g.evaluate(0.65f), {0, 0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(near(g.evaluate(0.95f), {0, 0, 1, 0.5f}));
  // Kept in time order.
  EXPECT_EQ(g.colorKeys()[0].color, Color::red());
  EXPECT_EQ(g.colorKeys()[2].color, Color::blue());
}

TEST(Gradient, KeyTimesAreClampedIntoTheUnitRange) {
  const Gradient g({{Color::red(), -1.0f}, {Color::blue(), 2.0f}}, {});
  // The times are checked directly because the blend below cannot tell: 0.5 is the middle of -1 to
  // 2 as well as of 0 to 1.
  EXPECT_EQ(g.colorKeys()[0].time, 0.0f);
  EXPECT_EQ(g.colorKeys()[1].time, 1.0f);
  EXPECT_TRUE(near(g.evaluate(0.5f), {0.5f, 0, 0.5f, 1}));
}

TEST(Gradient, RecolouringAKeyKeepsItsTimeAndTheAlphaKeys) {
  Gradient g = redToBlueFading();
  EXPECT_TRUE(g.setKeyColor(1, Color::green()));
  EXPECT_EQ(g.colorKeys()[1].time, 1.0f);
  EXPECT_TRUE(near(g.evaluate(0.5f), {0.5f, 0.5f, 0, 0.5f}));
  // Index 2 is past the last key, so the call reports false and changes nothing, as the next line
  // confirms.
  EXPECT_FALSE(g.setKeyColor(2, Color::white()));
  EXPECT_TRUE(near(g.evaluate(1.0f), {0, 1, 0, 0}));
}

}  // namespace
}  // namespace orbek
