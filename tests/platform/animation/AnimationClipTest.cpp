/*
 * Checks the arithmetic under animation without an engine: sampling a track at a time, finding how
 * long a clip lasts, and turning a parameter into a blend weight. Tables of cases put the ends,
 * the values beyond them and the degenerate ranges side by side.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/PoseBlend.h"
#include "platform/core/Maths.h"

namespace orbek {
namespace {

TEST(AnimationTrackTest, SamplesHoldTheEndsAndBlendBetweenKeysGivenInAnyOrder) {
  AnimationTrack<glm::vec3> track{"Arm", {{1.0f, {2, 0, 0}}, {0.0f, {0, 0, 0}}, {3.0f, {2, 4, 0}}}};
  // The keys are given at times 1, 0 and 3, so they are sorted before sampling. Time 2 is then
  // halfway between the keys at 1 and 3, which gives y = 2.
  track.sortKeys();
  struct Case {
    float time;
    glm::vec3 expected;
  };
  const Case cases[] = {{-1.0f, {0, 0, 0}}, {0.0f, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1.0f, {2, 0, 0}},
                        {2.0f, {2, 2, 0}},  {3.0f, {2, 4, 0}}, {9.0f, {2, 4, 0}}};
  for (const Case& c : cases)
    EXPECT_EQ(track.sample(c.time), c.expected) << "at " << c.time;
}

TEST(AnimationTrackTest, RotationsTurnAlongTheGreatCircleAndColoursBlendLinearly) {
  const AnimationTrack<glm::quat> turn{"",
                                       {{0.0f, math::kIdentity}, {1.0f, math::euler(0, 120, 0)}}};
  // A quarter of the time is a quarter of the angle (a normalised linear blend gives 27.8).
  EXPECT_NEAR(math::angle(turn.sample(0.25f), math::kIdentity), 30.0f, 0.01f);
  // An angle between rotations has no sign or axis, so this second check makes sure the turn is
  // about y and in the right direction.
  EXPECT_NEAR(math::angle(turn.sample(0.25f), math::euler(0, 30, 0)), 0.0f, 0.01f);

  const AnimationTrack<Color> fade{"", {{0.0f, Color::black()}, {2.0f, Color{1, 0.5f, 0, 0}}}};
  EXPECT_EQ(fade.sample(1.0f), (Color{0.5f, 0.25f, 0, 0.5f}));
}

TEST(AnimationClipTest, LastsItsLengthOrUpToItsLastKeyOrEvent) {
  struct Case {
    float length, lastKey, lastEvent, expected;
  };
  // The longest of the three wins: with a length of 0.5, a last key at 1 and an event at 3, the
  // clip lasts 3.
  const Case cases[] = {
      {2.0f, 1.0f, 0.5f, 2.0f}, {0.0f, 1.5f, 0.5f, 1.5f}, {0.5f, 1.0f, 3.0f, 3.0f}};
  for (const Case& c : cases) {
    AnimationClip clip;
    clip.length = c.length;
    clip.colors.push_back({"", {{0.0f, Color::white()}, {c.lastKey, Color::black()}}});
    clip.events.push_back({c.lastEvent, {}});
    EXPECT_EQ(clip.duration(), c.expected);
  }
}

TEST(PoseBlendTest, WeightMapsTheParameterOntoZeroToOneClamped) {
  struct Case {
    float minimum, maximum, value, expected;
  };
  // A value of 0.5 in -1..1 gives (0.5 + 1) / 2 = 0.75. The last range has no width to divide by
  // and is expected to give 0.
  const Case cases[] = {{-1, 1, -1, 0}, {-1, 1, 0, 0.5f}, {-1, 1, 0.5f, 0.75f}, {-1, 1, 1, 1},
                        {-1, 1, -7, 0}, {-1, 1, 7, 1},    {1, -1, 1, 0},        {2, 2, 2, 0}};
  for (const Case& c : cases) {
    PoseBlend blend{"RightLeftTorso", c.minimum, c.maximum, "A", "B"};
    EXPECT_EQ(blend.weight(c.value), c.expected)
        << c.minimum << ".." << c.maximum << " at " << c.value;
  }
}

}  // namespace
}  // namespace orbek
