/*
 * Turns a joint type into a fixed name that callers need not free.
 */
#include "platform/bodytracking/JointType.h"

#include <array>
#include <cstddef>

namespace orbek::bt {

const char* jointTypeName(JointType type) {
  // The order must follow the enum's values, since the value is the index: 7 gives "LeftElbow".
  static constexpr std::array<const char*, 25> kNames = {
      "None",          "Head",           "Neck",          "Torso",      "Waist",
      "LeftCollar",    "LeftShoulder",   "LeftElbow",     "LeftWrist",  "LeftHand",
      "LeftFingertip", "RightCollar",    "RightShoulder", "RightElbow", "RightWrist",
      "RightHand",     "RightFingertip", "LeftHip",       "LeftKnee",   "LeftAnkle",
      "LeftFoot",      "RightHip",       "RightKnee",     "RightAnkle", "RightFoot"};
  const auto index = static_cast<int32_t>(type);
  // Values cast from outside the enum, such as -1 or 25, also give "None".
  if (index < 0 || index >= static_cast<int32_t>(kNames.size()))
    return "None";
  return kNames[static_cast<size_t>(index)];
}

}  // namespace orbek::bt
