#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/bodytracking/Joint.h"
#include "platform/bodytracking/Vector3.h"

namespace orbek {

// Conversions from the tracker's joint data to the game's vectors and rotations. Units are
// kept: positions stay in millimetres.
class TrackingUtils {
 public:
  // Below this length the joint's forward axis says nothing about its turn.
  static constexpr float kMinForwardLength = 0.01f;

  // The joint's position (Real), unchanged.
  static glm::vec3 ToVector3(const bt::Joint& joint);
  static glm::vec3 ToVector3(const bt::Vector3& v);

  // The joint's orientation seen in a mirror: conjugated by a half turn about the vertical
  // axis. Still a proper rotation: a turn about the vertical is kept, a turn about x or z
  // keeps its axis and reverses its angle. Identity when the joint has no usable forward
  // axis (an all-zero matrix, for one).
  static glm::quat ToQuaternionMirrored(const bt::Joint& joint);
};

}  // namespace orbek
