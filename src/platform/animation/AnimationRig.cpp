/*
 * Binds animated properties to channels, gathers a pose in them and writes it to the scene
 * objects. A channel is an index into the list for its value type, so the same number can mean
 * different things for vectors, rotations and colours. A frame runs beginPose, then the blending
 * calls, then writePose; nothing reaches the objects before that last step.
 */
#include "platform/animation/AnimationRig.h"

#include "platform/animation/ColorTarget.h"
#include "platform/scene/SceneObject.h"

namespace orbek {

template <class V>
int AnimationRig::find(AnimatedProperty property, const std::string& path) {
  auto& list = channels<V>();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].property == property && list[i].path == path)
      return static_cast<int>(i);
  return -1;
}

template <class V>
int AnimationRig::add(AnimatedProperty property, const std::string& path, const V& rest) {
  auto& list = channels<V>();
  // Channels are appended and not removed, so an index handed out stays valid. A new channel
  // counts as untouched, so binding alone writes nothing.
  list.push_back({property, path, rest, rest});
  return static_cast<int>(list.size()) - 1;
}

int AnimationRig::bind(AnimatedProperty property, const std::string& path, std::string& problem) {
  Node* node = root_.node().find(path);
  if (!node) {
    problem = "no object '" + path + "' below '" + root_.path() + "'";
    return -1;
  }
  switch (property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale: {
      // The lookup comes first so that a repeated bind keeps the old rest value instead of reading
      // the current, perhaps animated, position or scale.
      if (int known = find<glm::vec3>(property, path); known >= 0)
        return known;
      const bool position = property == AnimatedProperty::Position;
      return add(property, path, position ? node->localPosition() : node->localScale());
    }
    case AnimatedProperty::Rotation:
      if (int known = find<glm::quat>(property, path); known >= 0)
        return known;
      return add(property, path, node->localRotation());
    case AnimatedProperty::Color: {
      if (int known = find<Color>(property, path); known >= 0)
        return known;
      ColorTarget* target = colorTargetAt(path);
      if (!target) {
        problem = "nothing with a colour on '" + node->object().path() + "'";
        return -1;
      }
      return add(property, path, target->animatedColor());
    }
  }
  return -1;
}

void AnimationRig::beginPose() {
  auto restart = [](auto& list) {
    for (auto& c : list) {
      // The old flag moves on before it is cleared; writeChannels needs both to tell a channel
      // just released from one long idle.
      c.touchedBefore = c.touched;
      c.touched = false;
      c.value = c.rest;
    }
  };
  restart(vectors_);
  restart(rotations_);
  restart(colors_);
}

template <class V>
void AnimationRig::writeChannels(std::vector<Channel<V>>& list) {
  for (const auto& c : list) {
    // A channel touched in frames 1 and 2 gets its value in both, its rest value in frame 3, and
    // nothing from frame 4 on.
    if (c.touched)
      write(c, c.value);
    else if (c.touchedBefore)
      write(c, c.rest);
  }
}

void AnimationRig::writePose() {
  writeChannels(vectors_);
  writeChannels(rotations_);
  writeChannels(colors_);
}

void AnimationRig::write(const Channel<glm::vec3>& channel, const glm::vec3& value) {
  Node* node = root_.node().find(channel.path);
  if (!node)
    return;
  if (channel.property == AnimatedProperty::Position)
    node->setLocalPosition(value);
  else
    node->setLocalScale(value);
}

void AnimationRig::write(const Channel<glm::quat>& channel, const glm::quat& value) {
  if (Node* node = root_.node().find(channel.path))
    node->setLocalRotation(value);
}

void AnimationRig::write(const Channel<Color>& channel, const Color& value) {
  if (ColorTarget* target = colorTargetAt(channel.path))
    target->setAnimatedColor(value);
}

ColorTarget* AnimationRig::colorTargetAt(const std::string& path) const {
  Node* node = root_.node().find(path);
  if (!node)
    return nullptr;
  // The first live component that takes a colour wins; one already destroyed is passed over.
  for (const auto& component : node->object().components())
    if (auto* target = dynamic_cast<ColorTarget*>(component.get());
        target && !component->destroyed())
      return target;
  return nullptr;
}

}  // namespace orbek
