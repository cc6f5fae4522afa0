/*
 * Checks how a predictor turns the newest head orientation on to a later moment by its angular
 * velocity. Each test feeds a fresh predictor through add, then asks orientationAt for a moment
 * near the last reading and compares the answer with an orientation worked out by hand.
 */
#include "platform/xr/HeadPosePredictor.h"

#include <gtest/gtest.h>

#include "platform/core/Maths.h"

namespace orbek {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// Takes the yaw as a signed turn from zero, so that 359.99 reads as -0.01 and EXPECT_NEAR works
// across the wrap.
float signedYaw(const glm::quat& q) {
  return math::deltaAngle(0.0f, math::eulerAngles(q).y);
}

glm::quat yawed(float degrees) {
  return math::euler(0.0f, degrees, 0.0f);
}

TEST(HeadPosePredictor, TurnsTheNewestOrientationOnAtItsAngularVelocity) {
  struct Case {
    const char* name;
    glm::quat start;
    // About the head's own axes, so an expected turn is multiplied on the right of the start: 60
    // degrees per second for 0.025 s gives 1.5 degrees.
    glm::vec3 bodyRateDegrees;
    double lead;
    glm::quat expected;
  };
  const glm::quat pitched = math::euler(20.0f, 30.0f, 0.0f);
  const Case cases[] = {
      {"a yaw of 90 degrees per second, one 60 Hz frame ahead",
       yawed(10.0f),
       {0, 90, 0},
       1.0 / 60.0,
       yawed(11.5f)},
      {"a turn about the head's own up axis while looking down",
       pitched,
       {0, 60, 0},
       0.025,
       pitched * glm::angleAxis(1.5f * kRadiansPerDegree, glm::vec3(0, 1, 0))},
      {"no further than the longest lead",
       yawed(0.0f),
       {0, 100, 0},
       1.0,
       yawed(100.0f * HeadPosePredictor::kMaxLeadSeconds)},
      {"a time before the newest orientation gives that orientation",
       yawed(40.0f),
       {0, 90, 0},
       -0.1,
       yawed(40.0f)},
      {"a head turning slower than the still limit stays",
       yawed(5.0f),
       {0.2f, 0.3f, 0.0f},
       0.05,
       yawed(5.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadPosePredictor predictor;
    predictor.add(3.0, c.start, c.bodyRateDegrees * kRadiansPerDegree);
    EXPECT_LT(math::angle(predictor.orientationAt(3.0 + c.lead), c.expected), 0.01f);
  }
}

TEST(HeadPosePredictor, TakesTheAngularVelocityFromTwoOrientationsWhenNoneIsMeasured) {
  HeadPosePredictor predictor;
  EXPECT_LT(math::angle(predictor.orientationAt(1.0), glm::quat(1, 0, 0, 0)), 0.01f);
  predictor.add(1.0, yawed(10.0f));
  EXPECT_LT(math::angle(predictor.orientationAt(1.02), yawed(10.0f)), 0.01f);
  predictor.add(1.02, yawed(12.0f));  // 100 degrees per second
  // The 2 degrees gained in 0.02 s are carried on for another 0.02 s: 12 + 2 = 14.
  EXPECT_NEAR(signedYaw(predictor.orientationAt(1.04)), 14.0f, 0.01f);
}

TEST(HeadPosePredictor, AReadingOlderThanTheNewestIsIgnored) {
  HeadPosePredictor predictor;
  predictor.add(2.0, yawed(30.0f), glm::vec3(0.0f));
  // Carries a rate of 1 radian per second, so taking over the rate alone would already move the
  // yaw by about 2.9 degrees at 2.05.
  predictor.add(1.9, yawed(-50.0f), glm::vec3(0, 1, 0));
  EXPECT_NEAR(signedYaw(predictor.orientationAt(2.05)), 30.0f, 0.01f);
  EXPECT_EQ(predictor.newestSeconds(), 2.0);
}

}  // namespace
}  // namespace orbek
