#pragma once

#include <string>

#include "platform/scene/TypeBuilder.h"

namespace orbek {

// A pose held between two others by a float parameter: at `minimum` the objects take pose A
// (the clip `poseA` at its start), at `maximum` pose B, and in between a blend with weight
// (value - minimum) / (maximum - minimum), clamped to [0, 1]. The avatar leans this way.
// Scene data:
//   {"parameter": "RightLeftTorso", "minimum": -1, "maximum": 1,
//    "poseA": "LeanLeft", "poseB": "LeanRight"}
struct PoseBlend {
  std::string parameter;
  float minimum = -1.0f;
  float maximum = 1.0f;
  std::string poseA;
  std::string poseB;

  static void reflect(TypeBuilder<PoseBlend>& t);

  // The weight of pose B for a parameter value (0 when minimum equals maximum).
  float weight(float value) const;
};

}  // namespace orbek
