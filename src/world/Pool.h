#pragma once

#include <glm/glm.hpp>

namespace orbek {

class SceneObject;

// How pooled objects (blocks, stuff objects, cars, bonuses, helicopters) move in and out of
// play: placed and switched on, or switched off. Nothing of a run is created or freed.
class Pool {
 public:
  static void Instantiate(SceneObject& object, const glm::vec3& position);
  // The same for a component: its object is placed and switched on; returns the component.
  template <class T>
  static T& Instantiate(T& component, const glm::vec3& position) {
    Instantiate(component.object(), position);
    return component;
  }
  static void Destroy(SceneObject& object);
};

}  // namespace orbek
