#pragma once

#include <array>

#include "platform/bodytracking/JointType.h"
#include "platform/bodytracking/Vector3.h"

namespace orbek::bt {

// A joint's orientation: a rotation matrix of nine floats, row-major (row r, column c is
// Matrix[3 * r + c]). Column c is the joint's local axis c (x, y, z) in the sensor's frame.
//
// The orientation is the rotation of the bone that starts at the joint (the shoulder's turns
// the upper arm, the elbow's the forearm; an end joint such as the head or a fingertip carries
// its parent bone's). It is the identity for a person standing in a T-pose, squarely facing a
// level sensor: then every joint's local x points to the person's left (the sensor's +x), y
// up and z away from the sensor. A person who turns, bends or lifts a limb rotates the axes of
// the joints concerned by exactly that turn, expressed in the sensor's frame.
struct Orientation {
  std::array<float, 9> Matrix{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

  bool operator==(const Orientation&) const = default;
};

// One tracked joint.
struct Joint {
  JointType Type = JointType::None;
  // How sure the tracker is of the joint, 0 to 1; below 0.5 the joint is unreliable (for
  // example out of the sensor's view).
  float Confidence = 0.0f;
  // Position in millimetres, sensor frame (see Vector3).
  Vector3 Real;
  // Position in the image: X from 0 (left edge) to 1 (right edge), Y from 0 (top) to 1
  // (bottom) as the sensor sees it, Z the depth in millimetres. Outside [0, 1] when the joint
  // is out of view.
  Vector3 Proj;
  Orientation Orient;

  bool operator==(const Joint&) const = default;
};

}  // namespace orbek::bt
