#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/AnimationKey.h"
#include "platform/core/Color.h"
#include "platform/core/Maths.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

// How poses mix: positions, scales and colours blend linearly, rotations turn along the
// great circle.
inline glm::vec3 blendPose(const glm::vec3& from, const glm::vec3& to, float t) {
  return math::lerp(from, to, t);
}
inline glm::quat blendPose(const glm::quat& from, const glm::quat& to, float t) {
  return math::slerp(from, to, t);
}
inline Color blendPose(const Color& from, const Color& to, float t) {
  return math::lerp(from, to, t);
}

// The keys of one property of one object, the object named by its path from the animator's
// object ("" is that object itself). Between two keys the value blends from the earlier to
// the later; before the first key and after the last the end key holds.
// Scene data: {"path": "Body/Arm", "keys": [{"time": 0, "value": ...}, ...]}.
template <class V>
struct AnimationTrack {
  std::string path;
  std::vector<AnimationKey<V>> keys;

  static void reflect(TypeBuilder<AnimationTrack>& t) {
    t.field("path", &AnimationTrack::path);
    t.field("keys", &AnimationTrack::keys);
  }

  // Puts the keys in time order (keys at equal times keep their order; the later one wins).
  void sortKeys() {
    std::stable_sort(
        keys.begin(), keys.end(),
        [](const AnimationKey<V>& a, const AnimationKey<V>& b) { return a.time < b.time; });
  }

  float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }

  // The value at `time`; the keys must be sorted and not empty.
  V sample(float time) const {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey<V>& key) { return t < key.time; });
    if (after == keys.begin())
      return after->value;
    if (after == keys.end())
      return keys.back().value;
    const AnimationKey<V>& before = *(after - 1);
    const float span = after->time - before.time;
    return blendPose(before.value, after->value, (time - before.time) / span);
  }
};

}  // namespace orbek
