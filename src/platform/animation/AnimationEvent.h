#pragma once

#include "platform/scene/ActionList.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

// Calls made when a playing clip reaches `time`: operations of components by name, with
// their arguments. Scene data:
//   {"time": 0.4, "actions": [{"object": "Player/Man", "component": "RiggedAvatar",
//                              "operation": "LockDislock", "argument": 1}]}
struct AnimationEvent {
  float time = 0.0f;
  ActionList actions;

  static void reflect(TypeBuilder<AnimationEvent>& t);
};

}  // namespace orbek
