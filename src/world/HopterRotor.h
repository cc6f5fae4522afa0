#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// The police helicopter's main rotor: turns its blades steadily about the mast, in game time,
// so a flying helicopter looks alive and a paused game holds it still. Owns nothing but its
// own turn.
class HopterRotor : public Component {
 public:
  const char* typeName() const override { return "HopterRotor"; }
  static void reflect(TypeBuilder<HopterRotor>& t);

  float degreesPerSecond = 900.0f;   // the rotor's speed
  glm::vec3 mast{0.0f, 1.0f, 0.0f};  // the axis it turns about, in its parent's space

  void onFrame() override;
};

}  // namespace orbek
