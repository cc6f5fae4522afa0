#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationRig.h"
#include "platform/core/Color.h"

namespace orbek {

// A clip tied to the channels of a rig: each track knows the channel it drives. Tracks whose
// object is missing (or has nothing with a colour) are left out with an error line naming
// `owner`, the animator.
class ClipBinding {
 public:
  ClipBinding(const AnimationClip& clip, AnimationRig& rig, const std::string& owner);

  const AnimationClip& clip() const { return *clip_; }

  // Blends the clip's pose at `time` into the rig's pose by `weight`.
  void apply(AnimationRig& rig, float time, float weight) const;
  // For each channel this clip drives and `other` does not: blends it towards rest.
  void applyRestWhereAbsent(AnimationRig& rig, const ClipBinding& other, float weight) const;

 private:
  template <class V>
  struct BoundTrack {
    const AnimationTrack<V>* track;
    int channel;
  };

  template <class V>
  void bindTracks(const std::vector<AnimationTrack<V>>& tracks, AnimatedProperty property,
                  AnimationRig& rig, const std::string& owner, std::vector<BoundTrack<V>>& out);
  template <class V>
  static bool drives(const std::vector<BoundTrack<V>>& bound, int channel);

  const AnimationClip* clip_;
  // Positions and scales together: both drive vector channels.
  std::vector<BoundTrack<glm::vec3>> vectors_;
  std::vector<BoundTrack<glm::quat>> rotations_;
  std::vector<BoundTrack<Color>> colors_;
};

}  // namespace orbek
