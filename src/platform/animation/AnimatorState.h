#pragma once

#include <string>

#include "platform/scene/TypeBuilder.h"

namespace orbek {

// A state of an animator: setting the bool `parameter` to true plays `clip` once; when the
// clip ends the animated objects return to their rest pose over `blendTime` seconds.
// Scene data: {"name": "Jump", "clip": "Jump", "parameter": "Jump", "blendTime": 0.25}.
struct AnimatorState {
  std::string name;
  std::string clip;
  std::string parameter;
  float blendTime = 0.25f;

  static void reflect(TypeBuilder<AnimatorState>& t);
};

}  // namespace orbek
