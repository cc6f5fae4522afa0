/*
 * Pins down the conventions of the vector, rotation and scalar helpers: angles in degrees,
 * positive turns that follow a left-handed frame, and defined results for zero or degenerate
 * input. Most tests run a table of cases through one function and compare with a tolerance.
 * Rotations are compared by their effect on known axes or by a quaternion dot product, because one
 * rotation has two quaternions and many sets of Euler angles. Exact comparison is kept for results
 * that must come back untouched, such as the ends of an interpolation.
 */
#include "platform/core/Maths.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace orbek::math {
namespace {

// These complete the axes used below: right is +x, up is +y and forward is +z.
const glm::vec3 kLeft{-1.0f, 0.0f, 0.0f};
const glm::vec3 kDown{0.0f, -1.0f, 0.0f};
const glm::vec3 kBack{0.0f, 0.0f, -1.0f};
// The sine and cosine of 45 degrees, the parts of a unit vector half way between two axes.
const float kHalf = std::sqrt(0.5f);

::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected,
                                float tolerance = 1e-5f) {
  if (glm::length(actual - expected) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q count as equal.
::testing::AssertionResult sameRotation(const glm::quat& actual, const glm::quat& expected,
                                        float tolerance = 1e-5f) {
  // For unit quaternions this is the cosine of half the angle between the rotations. A tolerance
  // of 1e-5 therefore lets through about half a degree.
  const float dot = std::fabs(glm::dot(actual, expected));
  if (1.0f - dot <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ, |dot| = " << dot;
}

// ---- Euler rotations: sign conventions and the Ry * Rx * Rz order ----

struct EulerTurn {
  // Pitch about x, yaw about y and roll about z, in that order.
  glm::vec3 degrees;
  glm::vec3 input;
  glm::vec3 expected;
};

TEST(MathsEuler, TurnsAxesByTheLeftHandedConventions) {
  const EulerTurn cases[] = {
      {{0, 90, 0}, kForward, kRight},  // positive yaw turns right
      {{0, 90, 0}, kRight, kBack},
      {{0, -90, 0}, kForward, kLeft},
      {{0, 180, 0}, kForward, kBack},
      {{90, 0, 0}, kForward, kDown},  // positive pitch looks down
      {{90, 0, 0}, kUp, kForward},
      {{0, 0, 90}, kRight, kUp},  // positive roll tips the right side up
      {{0, 0, 90}, kUp, kLeft},
      // Order: z first, then x, then y.
      {{90, 90, 0}, kUp, kRight},       // x takes up to forward, then y takes it to right
      {{0, 90, 90}, kRight, kUp},       // z takes right to up, y leaves it there
      {{90, 0, 90}, kRight, kForward},  // z takes right to up, x takes it to forward
  };
  for (const EulerTurn& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "euler(" << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ")");
    EXPECT_TRUE(near(rotate(euler(c.degrees), c.input), c.expected));
  }
}

TEST(MathsEuler, ProductFormEqualsTheThreeSingleTurns) {
  // The rightmost factor acts first, so this product rolls, then pitches, then yaws.
  const glm::quat expected = euler(0, 40, 0) * euler(25, 0, 0) * euler(0, 0, -70);
  EXPECT_TRUE(sameRotation(euler(25, 40, -70), expected));
  // a * b applies b first.
  EXPECT_TRUE(near(rotate(euler(0, 90, 0) * euler(90, 0, 0), kForward), kDown));
  // Here the yaw comes first and takes forward to right, which lies on the pitch axis and so stays
  // put. In the order above, the pitch takes forward down and the yaw leaves it there.
  EXPECT_TRUE(near(rotate(euler(90, 0, 0) * euler(0, 90, 0), kForward), kRight));
}

struct EulerRead {
  glm::vec3 given;
  glm::vec3 expected;
};

TEST(MathsEuler, ReadsAnglesBackInZeroTo360) {
  // Negative angles wrap by 360, so -10 reads as 350. A pitch of 100 reads as 180 - 100 = 80, with
  // yaw and roll each turned by 180. At the poles the roll is read as 0 and the yaw takes
  // everything: (90, 30, 20) gives 30 - 20 = 10, and (-90, 30, 20) gives 30 + 20 = 50.
  const EulerRead cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 0, -30}, {0, 0, 330}},
      {{-45, -45, -45}, {315, 315, 315}},
      // Pitch is read within [-90, 90]: beyond it the same rotation turns yaw and roll round.
      {{100, 0, 0}, {80, 180, 180}},
      {{180, 0, 0}, {0, 180, 180}},
      // Gimbal poles: only y - z (looking down) or y + z (looking up) is defined.
      {{90, 0, 0}, {90, 0, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{90, -30, 0}, {90, 330, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 0, 0}, {270, 0, 0}},
  };
  for (const EulerRead& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "euler(" << c.given.x << ", " << c.given.y << ", " << c.given.z << ")");
    EXPECT_TRUE(near(eulerAngles(euler(c.given)), c.expected, 1e-3f));
  }
}

// Compares rotated axes and not angles, since the angles read back may differ from those given and
// still describe the same rotation.
TEST(MathsEuler, AnglesReadBackRebuildTheRotationEverywhere) {
  for (float x = -180.0f; x <= 180.0f; x += 15.0f) {
    for (float y = -180.0f; y <= 180.0f; y += 30.0f) {
      for (float z = -180.0f; z <= 180.0f; z += 45.0f) {
        for (float nudge : {0.0f, 0.001f, -0.01f}) {  // on, and just beside, the poles
          const glm::quat q = euler(x + nudge, y, z);
          const glm::vec3 angles = eulerAngles(q);
          SCOPED_TRACE(::testing::Message() << x + nudge << ", " << y << ", " << z);
          for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            // The upper bound is strict: a full turn has to read as 0.
            EXPECT_LT(angles[i], 360.0f);
          }
          const glm::quat rebuilt = euler(angles);
          // Where forward and up land settles the whole rotation, so right needs no check of its
          // own.
          EXPECT_TRUE(near(rotate(rebuilt, kForward), rotate(q, kForward), 1e-4f));
          EXPECT_TRUE(near(rotate(rebuilt, kUp), rotate(q, kUp), 1e-4f));
        }
      }
    }
  }
}

// Floats near 360 are about 3e-5 apart, so adding 360 to -1e-6 rounds to 360 itself. That result
// has to be brought back to 0 to stay inside the range.
TEST(MathsEuler, YawOfAFlatTurnIsItsAngle) {
  EXPECT_NEAR(eulerAngles(euler(0, 90, 0)).y, 90.0f, 1e-4f);
  EXPECT_NEAR(eulerAngles(euler(0, -1, 0)).y, 359.0f, 1e-3f);
  // A tiny negative yaw must not read as 360.
  EXPECT_EQ(eulerAngles(euler(0, -1e-6f, 0)).y, 0.0f);
}

// ---- Look rotation ----

struct Look {
  const char* name;
  // Neither direction needs to be of unit length, nor at right angles to the other.
  glm::vec3 forward;
  glm::vec3 up;
  glm::quat expected;
};

TEST(MathsLookRotation, MapsForwardAndUp) {
  const Look cases[] = {
      {"straight on", kForward, kUp, kIdentity},
      {"right", kRight, kUp, euler(0, 90, 0)},
      {"back", kBack, kUp, euler(0, 180, 0)},
      {"down, up along forward", kDown, kForward, euler(90, 0, 0)},
      {"up not orthogonal", kForward, {0, 1, 1}, kIdentity},
      {"forward not unit", {0, 0, 5}, {0, 3, 0}, kIdentity},
      // The mirrored quarter turn about x of the joint conversions: +y to -z, +z to +y.
      {"quarter turn about x", kUp, kBack, euler(-90, 0, 0)},
  };
  for (const Look& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::quat q = lookRotation(c.forward, c.up);
    EXPECT_TRUE(sameRotation(q, c.expected));
    // sameRotation would accept a quaternion that is too long, because its dot product goes above
    // 1, so the length is checked separately.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
  }
}

TEST(MathsLookRotation, GeneralCaseHasForwardAndUpInPlane) {
  const glm::vec3 forward{1, -2, 3};
  const glm::vec3 up{0.3f, 1, 0.2f};
  const glm::quat q = lookRotation(forward, up);
  EXPECT_TRUE(near(rotate(q, kForward), glm::normalize(forward)));
  const glm::vec3 newUp = rotate(q, kUp);
  // Up cannot be kept exactly when it is not at right angles to forward. The result is the
  // direction square to forward that still leans towards the given up.
  EXPECT_NEAR(glm::dot(newUp, forward), 0.0f, 1e-5f);
  EXPECT_GT(glm::dot(newUp, up), 0.0f);
  // The order of the cross product matters: up x forward gives right (+y x +z = +x), and the
  // reverse would give left.
  EXPECT_TRUE(near(rotate(q, kRight), glm::normalize(glm::cross(up, forward))));
}

TEST(MathsLookRotation, DegenerateInputs) {
  EXPECT_TRUE(sameRotation(lookRotation(glm::vec3(0), kUp), kIdentity));
  // A forward of length 1e-6 counts as no direction, so the result is the identity.
  EXPECT_TRUE(sameRotation(lookRotation({0, 0, 1e-6f}, kUp), kIdentity));
  // Up along forward, or no up: still looks along forward.
  EXPECT_TRUE(near(rotate(lookRotation(kUp, kUp), kForward), kUp));
  // With up along forward the roll is open, so only the forward axis is checked.
  EXPECT_TRUE(near(rotate(lookRotation(kDown, kUp), kForward), kDown));
  // With no up given, the result is the same as with the ordinary up: a plain yaw of 90.
  EXPECT_TRUE(sameRotation(lookRotation(kRight, glm::vec3(0)), euler(0, 90, 0)));
}

// ---- Angles ----

struct VectorAngle {
  glm::vec3 a;
  glm::vec3 b;
  float expected;
};

TEST(MathsAngle, BetweenVectors) {
  // Lengths do not affect the angle, and 0.5235988 radians is 30 degrees. A zero vector has no
  // direction and gives 0.
  const VectorAngle cases[] = {
      {kRight, kUp, 90},
      {kRight, kLeft, 180},
      {kRight, kRight, 0},
      {kRight, {1, 1, 0}, 45},
      {{2, 0, 0}, {0, 0, 0.5f}, 90},
      {{std::cos(0.5235988f), std::sin(0.5235988f), 0}, kRight, 30},
      {glm::vec3(0), kRight, 0},
      // sqrt(|a|^2 |b|^2) = 1e-16 < 1e-15 counts as zero; 1e-14 does not.
      {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},
      {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},
  };
  for (const VectorAngle& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << "," << c.a.z << " / " << c.b.x
                                      << "," << c.b.y << "," << c.b.z);
    EXPECT_NEAR(angle(c.a, c.b), c.expected, 1e-4f);
  }
}

TEST(MathsAngle, SignedAngleFollowsTheAxis) {
  // Positive means the same sense as a positive turn about the axis: yaw takes forward to right by
  // +90, so the way back is -90.
  EXPECT_NEAR(signedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(kRight, kForward, kUp), -90.0f, 1e-4f);
  // Opposite vectors have a zero cross product and thus no side to take; the result is then +180.
  EXPECT_NEAR(signedAngle(kForward, kBack, kUp), 180.0f, 1e-4f);
}

struct RotationAngle {
  const char* name;
  glm::quat a;
  glm::quat b;
  float expected;
  // Set per case: 0 asks for an exact result, while 0.2 degrees needs slack because cosines so
  // close to 1 have few float steps between them.
  float tolerance;
};

TEST(MathsAngle, BetweenRotations) {
  // Identity and a yaw of 270 have a dot product of cos(135 deg), which is negative; its absolute
  // value gives 45 for the half angle and so 90. For a yaw of 0.2 the dot is cos(0.1 deg), about
  // 0.9999985, just below the 0.999999 limit.
  const RotationAngle cases[] = {
      {"quarter", kIdentity, euler(0, 90, 0), 90, 1e-3f},
      {"half turn", kIdentity, euler(0, 180, 0), 180, 1e-3f},
      {"three quarters is a quarter the other way", kIdentity, euler(0, 270, 0), 90, 1e-3f},
      {"negated quaternion is the same rotation", euler(10, 20, 30), -euler(10, 20, 30), 0, 0},
      // dot = cos(0.025 deg) > 0.999999: the same rotation.
      {"within the dot tolerance", kIdentity, euler(0, 0.05f, 0), 0, 0},
      {"just beyond it", kIdentity, euler(0, 0.2f, 0), 0.2f, 0.02f},
  };
  for (const RotationAngle& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(angle(c.a, c.b), c.expected, c.tolerance);
  }
}

// ---- Normalise, lerp, move towards ----

TEST(MathsVector, NormaliseGivesZeroForTinyVectors) {
  EXPECT_TRUE(near(normalize({3, 4, 0}), {0.6f, 0.8f, 0}));
  EXPECT_TRUE(near(normalize({2e-5f, 0, 0}), kRight));
  // A length of 1e-5 still counts as zero, while 2e-5 above is scaled up to a full unit vector.
  EXPECT_EQ(normalize({1e-5f, 0, 0}), glm::vec3(0));
  EXPECT_EQ(normalize(glm::vec3(0)), glm::vec3(0));
}

TEST(MathsLerp, ClampsTheFactorUnlessUnclamped) {
  struct Case {
    // The expected values are for a blend from 0 to 10; the vector and colour checks below scale
    // them to their own ranges.
    float t, clamped, unclamped;
  };
  const Case cases[] = {{0.5f, 5, 5}, {-1, 0, -10}, {2, 10, 20}, {0, 0, 0}, {1, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, c.t), c.clamped);
    EXPECT_FLOAT_EQ(lerpUnclamped(0.0f, 10.0f, c.t), c.unclamped);
    EXPECT_TRUE(near(lerp(glm::vec3(0), {10, 0, -10}, c.t), {c.clamped, 0, -c.clamped}, 1e-4f));
    const glm::vec2 flat = lerp(glm::vec2(0), glm::vec2(10, 20), c.t);
    EXPECT_FLOAT_EQ(flat.y, 2 * c.clamped);
    EXPECT_FLOAT_EQ(lerpUnclamped(glm::vec2(0), glm::vec2(10, 0), c.t).x, c.unclamped);
    // Red rises from 0 to 1 as alpha falls from 1 to 0. At t = 2 the clamped value is 10, giving
    // red 1 and alpha 0.
    const Color colour = lerp(Color::black(), Color{1, 0, 0, 0}, c.t);
    EXPECT_FLOAT_EQ(colour.r, c.clamped / 10.0f);
    EXPECT_FLOAT_EQ(colour.a, 1.0f - c.clamped / 10.0f);
  }
}

TEST(MathsMoveTowards, NeverOvershoots) {
  // The third argument is the longest step allowed, not a fraction of the way.
  EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(moveTowards(0.0f, 2.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(moveTowards(5.0f, 0.0f, 2.0f), 3.0f);
  EXPECT_TRUE(near(moveTowards(glm::vec3(0), {10, 0, 0}, 3), {3, 0, 0}));
  // The target is 4 away and the step is 20, so the result lands on the target.
  EXPECT_TRUE(near(moveTowards({1, 1, 1}, {1, 1, 5}, 20), {1, 1, 5}));
  // With start and target equal there is no direction to divide by a length, and the result must
  // still be the point itself.
  EXPECT_TRUE(near(moveTowards({1, 1, 1}, {1, 1, 1}, 0), {1, 1, 1}));
  EXPECT_TRUE(near(moveTowards(glm::vec3(0), {0, 3, 4}, 0), glm::vec3(0)));
}

// ---- Interpolation of rotations ----

TEST(MathsRotationLerp, NlerpIsClampedAndTakesTheShortWay) {
  const glm::quat quarter = euler(0, 90, 0);
  EXPECT_TRUE(sameRotation(nlerp(kIdentity, quarter, 0.5f), euler(0, 45, 0)));
  EXPECT_TRUE(sameRotation(nlerp(kIdentity, quarter, 2.0f), quarter));
  EXPECT_TRUE(sameRotation(nlerp(kIdentity, quarter, -1.0f), kIdentity));
  // The negated quaternion has a negative dot product with the start, so one side must be flipped
  // to blend along the short way.
  EXPECT_TRUE(sameRotation(nlerp(kIdentity, -quarter, 0.5f), euler(0, 45, 0)));
  EXPECT_TRUE(sameRotation(nlerp(kIdentity, euler(0, 270, 0), 0.5f), euler(0, -45, 0)));
  // At 0.5 symmetry makes the angle exact, but elsewhere nlerp does not turn evenly, so only the
  // unit length is checked at 0.3.
  EXPECT_NEAR(glm::length(nlerp(kIdentity, quarter, 0.3f)), 1.0f, 1e-6f);
}

TEST(MathsRotationLerp, SlerpTurnsAtConstantRate) {
  const glm::quat quarter = euler(0, 90, 0);
  // A quarter of 90 is 22.5. An nlerp would give about 21.6 here, far enough off for sameRotation
  // to tell them apart.
  EXPECT_TRUE(sameRotation(slerp(kIdentity, quarter, 0.25f), euler(0, 22.5f, 0)));
  EXPECT_TRUE(sameRotation(slerp(kIdentity, quarter, 5.0f), quarter));
  EXPECT_TRUE(sameRotation(slerp(kIdentity, quarter, -5.0f), kIdentity));
  EXPECT_TRUE(sameRotation(slerp(kIdentity, euler(0, 270, 0), 0.5f), euler(0, -45, 0)));
  // Both ways round a half turn are equally short, so only the angle covered is checked, not the
  // direction taken.
  EXPECT_NEAR(angle(slerp(kIdentity, euler(0, 180, 0), 0.5f), kIdentity), 90.0f, 1e-3f);
  // A quaternion and its negation are one rotation: nothing to turn.
  EXPECT_TRUE(sameRotation(slerp(quarter, -quarter, 0.5f), quarter));
}

TEST(MathsRotationLerp, RotateTowardsStepsByAtMostTheGivenAngle) {
  const glm::quat quarter = euler(0, 90, 0);
  EXPECT_TRUE(sameRotation(rotateTowards(kIdentity, quarter, 30), euler(0, 30, 0)));
  // The step of 120 is larger than the 90 that remain, so it stops at the target.
  EXPECT_TRUE(sameRotation(rotateTowards(kIdentity, quarter, 120), quarter));
  EXPECT_TRUE(sameRotation(rotateTowards(quarter, quarter, 5), quarter));
}

// ---- Spherical interpolation of vectors ----

struct VectorSlerp {
  const char* name;
  glm::vec3 a;
  glm::vec3 b;
  float t;
  glm::vec3 expected;
};

TEST(MathsVectorSlerp, TurnsAlongTheGreatCircleAndLerpsTheLength) {
  // Direction and length are handled apart: from length 2 to length 4, half way is length 3 at 45
  // degrees, so each part is 3 * kHalf. Opposite vectors leave the plane of the turn open, so a
  // fixed choice is expected: right to left passes through up, and up to down passes through
  // right, with length (1 + 3) / 2 = 2.
  const VectorSlerp cases[] = {
      {"half way", kRight, kForward, 0.5f, {kHalf, 0, kHalf}},
      {"a third", kRight, kForward, 1.0f / 3.0f, {std::cos(0.5235988f), 0, std::sin(0.5235988f)}},
      {"lengths lerped", {2, 0, 0}, {0, 0, 4}, 0.5f, {3 * kHalf, 0, 3 * kHalf}},
      {"parallel", {1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
      {"zero start", glm::vec3(0), {2, 0, 0}, 0.5f, {1, 0, 0}},
      {"anti-parallel turns about a x up", kRight, kLeft, 0.5f, kUp},
      {"anti-parallel vertical turns about a x right", kUp, {0, -3, 0}, 0.5f, {2, 0, 0}},
  };
  for (const VectorSlerp& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(near(slerp(c.a, c.b, c.t), c.expected));
  }
}

TEST(MathsVectorSlerp, ClampsAndHitsTheEndsExactly) {
  const glm::vec3 a{0.3f, -0.9f, 0.1f};
  const glm::vec3 b{0.01f, -1.02f, 0.2f};
  // Exact equality: turning and rescaling would leave rounding errors, so at or beyond the ends
  // the input itself must come back.
  EXPECT_EQ(slerp(a, b, 1.0f), b);
  EXPECT_EQ(slerp(a, b, 7.5f), b);
  EXPECT_EQ(slerp(a, b, 0.0f), a);
  EXPECT_EQ(slerp(a, b, -2.0f), a);
  EXPECT_TRUE(near(slerp(kRight, kLeft, 1.0f), kLeft));
}

// ---- Turns between directions ----

TEST(MathsTurns, AngleAxisFromToAndInverse) {
  // The axis is given with length 2 and must be normalised; a zero axis below gives no turn.
  EXPECT_TRUE(sameRotation(angleAxis(90, {0, 2, 0}), euler(0, 90, 0)));
  EXPECT_TRUE(sameRotation(angleAxis(45, glm::vec3(0)), kIdentity));

  struct FromTo {
    glm::vec3 from, to;
  };
  const FromTo turns[] = {{kForward, kRight},
                          {kRight, {0, 5, 0}},
                          {kForward, kBack},
                          {kUp, kDown},
                          {{1, 2, 3}, {-3, 1, 0.5f}}};
  // Only where `from` lands is checked, since opposite directions such as forward and back can be
  // joined by a half turn about more than one axis.
  for (const FromTo& c : turns) {
    EXPECT_TRUE(
        near(rotate(fromToRotation(c.from, c.to), glm::normalize(c.from)), glm::normalize(c.to)));
  }
  EXPECT_TRUE(sameRotation(fromToRotation(glm::vec3(0), kUp), kIdentity));

  const glm::quat q = euler(10, 20, 30);
  EXPECT_TRUE(sameRotation(inverse(q) * q, kIdentity));
  // For a unit quaternion the inverse equals the conjugate.
  EXPECT_TRUE(sameRotation(inverse(q), glm::conjugate(q)));
}

// ---- Scalar helpers ----

TEST(MathsScalar, AnglesAndRanges) {
  // The shortest signed turn from the first angle to the second: 340 becomes 340 - 360 = -20. The
  // range is above -180 up to and including 180, so a difference of -180 reads as +180.
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(deltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(deltaAngle(0, 190), -170);
  EXPECT_FLOAT_EQ(deltaAngle(0, -180), 180);
  // The result stays within 0 to 360 even for negative input, where a plain fmod would give -1.
  EXPECT_FLOAT_EQ(repeat(-1, 360), 359);
  EXPECT_FLOAT_EQ(repeat(725, 360), 5);
  EXPECT_FLOAT_EQ(inverseLerp(0, 10, 5), 0.5f);
  EXPECT_FLOAT_EQ(inverseLerp(0, 10, 20), 1);
  // The ends may run downwards: (2.5 - 10) / (0 - 10) = 0.75. Equal ends, next, give 0 where the
  // division would be 0 / 0.
  EXPECT_FLOAT_EQ(inverseLerp(10, 0, 2.5f), 0.75f);
  EXPECT_FLOAT_EQ(inverseLerp(5, 5, 5), 0);
  EXPECT_FLOAT_EQ(clamp(5.0f, -1.0f, 1.0f), 1.0f);
  EXPECT_EQ(clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(clamp01(-0.5f), 0.0f);
  EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(approximately(1.0f, 1.001f));
  EXPECT_TRUE(approximately(0.0f, 1e-7f));
}

TEST(MathsVector, ProjectionAndDistance) {
  // The normal need not be of unit length: the dot product 4 over the squared length 4 removes (0,
  // 2, 0) once, leaving (1, 0, 3). A zero normal leaves the vector as it is.
  EXPECT_TRUE(near(projectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3}));
  EXPECT_TRUE(near(projectOnPlane({1, 2, 3}, glm::vec3(0)), {1, 2, 3}));
  // The difference is (0, 3, 4), whose length is 5.
  EXPECT_FLOAT_EQ(distance({1, 1, 1}, {1, 4, 5}), 5.0f);
  EXPECT_TRUE(approximately(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.000001f)));
  EXPECT_FALSE(approximately(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.001f)));
}

}  // namespace
}  // namespace orbek::math
