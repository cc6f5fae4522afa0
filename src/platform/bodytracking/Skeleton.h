#pragma once

#include <array>
#include <span>

#include "platform/bodytracking/Joint.h"

namespace orbek::bt {

// One tracked user's skeleton: the user's id and all joints. A plain value: copies are
// independent and stay valid as long as they are kept.
class Skeleton {
 public:
  // Slots indexed by JointType value; slot 0 (None) is an empty joint.
  static constexpr int kJointCount = 25;

  // The user's id, non-zero for a tracked user.
  int ID = 0;

  // The joint of that type. JointType::None, and any value out of range, give an empty joint
  // with confidence 0.
  const Joint& GetJoint(JointType type) const;
  std::span<const Joint, kJointCount> Joints() const { return joints_; }

  // For back ends: the joint of a type to fill in (its Type is kept equal to the slot).
  Joint& joint(JointType type);

  bool operator==(const Skeleton&) const = default;

 private:
  std::array<Joint, kJointCount> joints_ = emptyJoints();
  static std::array<Joint, kJointCount> emptyJoints();
};

}  // namespace orbek::bt
