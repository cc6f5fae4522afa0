#pragma once

#include "platform/scene/TypeBuilder.h"

namespace orbek {

// One key of an animation track: the value the animated property has at a clip time.
// Scene data: {"time": 0.5, "value": [0, 1, 0]}.
template <class V>
struct AnimationKey {
  float time = 0.0f;
  V value{};

  static void reflect(TypeBuilder<AnimationKey>& t) {
    t.field("time", &AnimationKey::time);
    t.field("value", &AnimationKey::value);
  }
};

}  // namespace orbek
