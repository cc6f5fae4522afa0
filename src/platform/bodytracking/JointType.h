#pragma once

#include <cstdint>

namespace orbek::bt {

// The skeleton's joints, numbered as the tracking runtime numbers them. `None` is no joint;
// the other 24 are reported in every skeleton (see Skeleton::kJointCount).
enum class JointType : int32_t {
  None = 0,
  Head = 1,
  Neck = 2,
  Torso = 3,
  Waist = 4,
  LeftCollar = 5,
  LeftShoulder = 6,
  LeftElbow = 7,
  LeftWrist = 8,
  LeftHand = 9,
  LeftFingertip = 10,
  RightCollar = 11,
  RightShoulder = 12,
  RightElbow = 13,
  RightWrist = 14,
  RightHand = 15,
  RightFingertip = 16,
  LeftHip = 17,
  LeftKnee = 18,
  LeftAnkle = 19,
  LeftFoot = 20,
  RightHip = 21,
  RightKnee = 22,
  RightAnkle = 23,
  RightFoot = 24,
};

// The joint's name as written above ("RightElbow"); "None" for anything out of range.
const char* jointTypeName(JointType type);

}  // namespace orbek::bt
