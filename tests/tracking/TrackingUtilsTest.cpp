#include "tracking/TrackingUtils.h"

#include <array>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/Maths.h"

namespace orbek {
namespace {

bt::Joint jointWith(const std::array<float, 9>& matrix) {
  bt::Joint joint;
  joint.Orient.Matrix = matrix;
  return joint;
}

// The row-major matrix of a rotation: column c is the image of axis c.
std::array<float, 9> matrixOf(const glm::quat& q) {
  const glm::vec3 x = math::rotate(q, math::kRight);
  const glm::vec3 y = math::rotate(q, math::kUp);
  const glm::vec3 z = math::rotate(q, math::kForward);
  return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(TrackingUtils, MirroredOrientation) {
  struct Case {
    std::string name;
    std::array<float, 9> matrix;
    glm::vec3 expectedUp;       // where the result turns +y
    glm::vec3 expectedForward;  // where the result turns +z
  };
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {"all zeros give the identity", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"identity stays the identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 0}, {0, 0, 1}},
      {"half turn about the vertical stays", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 1, 0}, {0, 0, -1}},
      // +y to +z and +z to -y becomes +y to -z and +z to +y.
      {"quarter turn about x reverses", {1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
      // A turn about the vertical axis is unchanged: +z to (s, 0, s) stays.
      {"eighth turn about the vertical stays",
       matrixOf(math::angleAxis(45, math::kUp)),
       {0, 1, 0},
       {s, 0, s}},
      // A turn about z reverses its angle: +y to (-s, s, 0) becomes +y to (s, s, 0).
      {"eighth turn about z reverses",
       matrixOf(math::angleAxis(45, math::kForward)),
       {s, s, 0},
       {0, 0, 1}},
      // A forward column of length exactly 0.01 is used: +z turns to +x.
      {"forward of length 0.01 is used", {0, 0, 0.01f, 0, 1, 0, 0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
      // Just below the threshold the forward axis says nothing.
      {"forward below 0.01 gives the identity",
       {0, 0, 0.0099f, 0, 1, 0, 0, 0, 0},
       {0, 1, 0},
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::quat q = TrackingUtils::ToQuaternionMirrored(jointWith(c.matrix));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    expectNear(math::rotate(q, math::kUp), c.expectedUp);
    expectNear(math::rotate(q, math::kForward), c.expectedForward);
  }
}

// Mirroring is a conjugation: applying it to a rotation's matrix gives a rotation whose
// matrix is D M D with D = diag(-1, 1, -1), for any turn.
TEST(TrackingUtils, MirroredOrientationIsTheConjugateOfAnyTurn) {
  const glm::quat turn = math::euler(20, -35, 50);
  const glm::quat q = TrackingUtils::ToQuaternionMirrored(jointWith(matrixOf(turn)));
  const glm::vec3 axes[] = {math::kRight, math::kUp, math::kForward};
  const glm::vec3 d{-1, 1, -1};
  for (const glm::vec3& axis : axes)
    expectNear(math::rotate(q, axis), d * math::rotate(turn, d * axis));
}

TEST(TrackingUtils, PositionsAreKeptAsTheyAre) {
  bt::Joint joint;
  joint.Real = {120, -250, 900};
  EXPECT_EQ(TrackingUtils::ToVector3(joint), glm::vec3(120, -250, 900));
  EXPECT_EQ(TrackingUtils::ToVector3(bt::Vector3{-1.5f, 0, 7}), glm::vec3(-1.5f, 0, 7));
}

}  // namespace
}  // namespace orbek
