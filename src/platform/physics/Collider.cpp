/*
 * Answers pair and hierarchy questions about colliders from live object state, caching nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/scene/SceneObject.h"

namespace orbek {

Collider::~Collider() = default;

const std::string& Collider::tag() const {
  return object().tag();
}

bool Collider::touchable() const {
  return world_ && !destroyed() && !object().destroyed();
}

bool Collider::excludesEntry(const Collider& other) const {
  // Only this collider's own mask is read, so mayReport asks both ways round; mask 0b100 excludes
  // an object whose layerBit is 0b100.
  return isTrigger_ && (excludeLayers_ & other.object().layerBit()) != 0;
}

bool Collider::isWithin(const SceneObject& object, const SceneObject& root) {
  for (const Node* n = &object.node(); n; n = n->parent())
    if (&n->object() == &root)
      return true;
  return false;
}

}  // namespace orbek
