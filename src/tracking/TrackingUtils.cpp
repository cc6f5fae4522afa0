#include "tracking/TrackingUtils.h"

#include <glm/geometric.hpp>

#include "platform/core/Maths.h"

namespace orbek {

glm::vec3 TrackingUtils::ToVector3(const bt::Joint& joint) {
  return ToVector3(joint.Real);
}

glm::vec3 TrackingUtils::ToVector3(const bt::Vector3& v) {
  return {v.X, v.Y, v.Z};
}

glm::quat TrackingUtils::ToQuaternionMirrored(const bt::Joint& joint) {
  const auto& m = joint.Orient.Matrix;
  // diag(-1, 1, -1) on both sides of the matrix: the local y and z axes (columns 1 and 2)
  // with their x and z, respectively their y, components negated.
  const glm::vec3 up{-m[1], m[4], -m[7]};
  const glm::vec3 forward{m[2], -m[5], m[8]};
  if (glm::length(forward) < kMinForwardLength)
    return math::kIdentity;
  return math::lookRotation(forward, up);
}

}  // namespace orbek
