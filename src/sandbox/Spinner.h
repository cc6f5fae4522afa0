#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Turns its object steadily about an axis of its parent's space, in game time: something
// visibly alive in a scene.
//
// Scene data: {"type": "Spinner", "fields": {"degreesPerSecond": 45, "axis": [0, 1, 0]}}
class Spinner : public Component {
 public:
  const char* typeName() const override { return "Spinner"; }
  static void reflect(TypeBuilder<Spinner>& t);

  float degreesPerSecond() const { return degreesPerSecond_; }
  void setDegreesPerSecond(float degrees) { degreesPerSecond_ = degrees; }
  // A zero axis leaves the object unturned.
  const glm::vec3& axis() const { return axis_; }
  void setAxis(const glm::vec3& axis) { axis_ = axis; }

  void onFrame() override;

 private:
  float degreesPerSecond_ = 45.0f;
  glm::vec3 axis_{0.0f, 1.0f, 0.0f};
};

}  // namespace orbek
