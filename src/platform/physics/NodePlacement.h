#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Node.h"

// A node's world placement, found in one walk up its parents that applies each level's own
// placement in turn: what Node gives (to rounding) without the matrices it builds at every
// level. The physics follows the nodes moved by the game at every step.
namespace orbek::placement {

struct Placement {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
};

// The node's position(), rotation() and lossyScale().
inline Placement of(const Node& node) {
  Placement p{node.localPosition(), node.localRotation(), node.localScale()};
  for (const Node* n = node.parent(); n; n = n->parent()) {
    p.position = n->localPosition() + n->localRotation() * (n->localScale() * p.position);
    p.rotation = n->localRotation() * p.rotation;
    p.scale = n->localScale() * p.scale;
  }
  return p;
}

// The node's transformPoint(local).
inline glm::vec3 pointOf(const Node& node, glm::vec3 local) {
  for (const Node* n = &node; n; n = n->parent())
    local = n->localPosition() + n->localRotation() * (n->localScale() * local);
  return local;
}

}  // namespace orbek::placement
