#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/AnimationTrack.h"
#include "platform/core/Color.h"

namespace orbek {

class ColorTarget;
class SceneObject;

enum class AnimatedProperty { Position, Rotation, Scale, Color };

// The properties an animator drives, each a channel with the rest value the property had when
// it was bound. Each frame the animator starts a pose from the rest values, lets its layers
// blend into it, and writes it: a channel written in a frame is set; one written in the
// frame before but not in this one goes back to rest once; the others are left alone, so
// other components may move what the animator is not playing.
//
// Targets are found by path below the animator's object each time they are written, so a
// child that is destroyed or moved away simply stops being animated.
class AnimationRig {
 public:
  explicit AnimationRig(SceneObject& root) : root_(root) {}

  // The channel for `property` of the object at `path` (one channel per object and property,
  // shared by all clips), bound on first request. -1 when there is nothing to drive there;
  // `problem` then says why.
  int bind(AnimatedProperty property, const std::string& path, std::string& problem);

  // A frame's pose: every channel starts at its rest value.
  void beginPose();
  // Blends the channel's value of this frame towards `value` by `weight`.
  template <class V>
  void blendInto(int channel, const V& value, float weight) {
    Channel<V>& c = channels<V>()[channel];
    c.value = blendPose(c.value, value, weight);
    c.touched = true;
  }
  template <class V>
  void blendTowardsRest(int channel, float weight) {
    Channel<V>& c = channels<V>()[channel];
    blendInto(channel, c.rest, weight);
  }
  void writePose();

  template <class V>
  const V& rest(int channel) const {
    return channels<V>()[channel].rest;
  }

 private:
  template <class V>
  struct Channel {
    AnimatedProperty property;
    std::string path;
    V rest{};
    V value{};
    bool touched = false;
    bool touchedBefore = false;
  };

  template <class V, class Self>
  static auto& channelsOf(Self& self) {
    if constexpr (std::is_same_v<V, glm::vec3>)
      return self.vectors_;
    else if constexpr (std::is_same_v<V, glm::quat>)
      return self.rotations_;
    else
      return self.colors_;
  }
  template <class V>
  std::vector<Channel<V>>& channels() {
    return channelsOf<V>(*this);
  }
  template <class V>
  const std::vector<Channel<V>>& channels() const {
    return channelsOf<V>(*this);
  }

  template <class V>
  int find(AnimatedProperty property, const std::string& path);
  template <class V>
  int add(AnimatedProperty property, const std::string& path, const V& rest);
  template <class V>
  void writeChannels(std::vector<Channel<V>>& channels);
  void write(const Channel<glm::vec3>& channel, const glm::vec3& value);
  void write(const Channel<glm::quat>& channel, const glm::quat& value);
  void write(const Channel<Color>& channel, const Color& value);
  ColorTarget* colorTargetAt(const std::string& path) const;

  SceneObject& root_;
  // Positions and scales share the vector channels; the property tells them apart.
  std::vector<Channel<glm::vec3>> vectors_;
  std::vector<Channel<glm::quat>> rotations_;
  std::vector<Channel<Color>> colors_;
};

}  // namespace orbek
