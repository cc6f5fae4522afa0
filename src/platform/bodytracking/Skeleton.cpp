/*
 * Stores one joint per JointType value in a fixed array. Reading an invalid type gives an empty
 * joint, while asking to write one throws.
 */
#include "platform/bodytracking/Skeleton.h"

#include <stdexcept>

namespace orbek::bt {

std::array<Joint, Skeleton::kJointCount> Skeleton::emptyJoints() {
  std::array<Joint, kJointCount> joints{};
  // Gives each slot its own type, so unfilled joints can still be told apart.
  for (int i = 0; i < kJointCount; ++i)
    joints[static_cast<size_t>(i)].Type = static_cast<JointType>(i);
  return joints;
}

const Joint& Skeleton::GetJoint(JointType type) const {
  // Static, because the function returns a reference that must outlive the call.
  static const Joint kNoJoint{};
  const auto index = static_cast<int32_t>(type);
  if (index <= 0 || index >= kJointCount)
    return kNoJoint;
  return joints_[static_cast<size_t>(index)];
}

Joint& Skeleton::joint(JointType type) {
  const auto index = static_cast<int32_t>(type);
  if (index <= 0 || index >= kJointCount)
    throw std::out_of_range("no joint slot for joint type " + std::to_string(index));
  Joint& slot = joints_[static_cast<size_t>(index)];
  slot.Type = type;
  return slot;
}

}  // namespace orbek::bt
