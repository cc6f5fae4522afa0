#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace orbek {

class Engine;
class Node;
class SceneObject;

// A template named by a field (the grenade a gun fires, what a spawner places). Scene data
// gives the template's name; the loader refuses an unknown template or one that cannot be
// built when the scene is loaded, so instantiating it later cannot fail on bad data.
struct TemplateRef {
  std::string name;

  bool empty() const { return name.empty(); }
  // The name copies get: "<name>(Clone)".
  std::string cloneName() const { return name + "(Clone)"; }
  // A copy named "<name>(Clone)" under `parent` (nullptr: a root of the active scene).
  SceneObject& instantiate(Engine& engine, Node* parent = nullptr) const;
  // A copy at a world position and rotation, already there for its creation hooks.
  SceneObject& instantiate(Engine& engine, const glm::vec3& position, const glm::quat& rotation,
                           Node* parent = nullptr) const;
  bool operator==(const TemplateRef&) const = default;
};

}  // namespace orbek
