#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/AnimationTrack.h"
#include "platform/core/Color.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

// A named animation: keyed local positions, rotations and scales of objects below the
// animator, keyed colours of graphics, and events at clip times. It lasts `length` seconds,
// or up to its last key or event when that is later. A clip of single keys is a pose.
// Scene data:
//   {"name": "Jump", "length": 1.2,
//    "positions": [track], "rotations": [track], "scales": [track], "colors": [track],
//    "events": [event]}
struct AnimationClip {
  std::string name;
  float length = 0.0f;
  std::vector<AnimationTrack<glm::vec3>> positions;
  std::vector<AnimationTrack<glm::quat>> rotations;
  std::vector<AnimationTrack<glm::vec3>> scales;
  std::vector<AnimationTrack<Color>> colors;
  std::vector<AnimationEvent> events;

  static void reflect(TypeBuilder<AnimationClip>& t);

  float duration() const;
  // Puts keys and events in time order (scene data may list them in any order).
  void sortByTime();
};

}  // namespace orbek
