#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SceneObject;

// A tutorial picture laid out for the game mode once, at start: in sensor mode it moves to its
// sensor-mode place and hides a companion that only applies to the phone.
class TranslarerImage : public Component {
 public:
  const char* typeName() const override { return "TranslarerImage"; }
  static void reflect(TypeBuilder<TranslarerImage>& t);

  SceneObject* AltObject = nullptr;  // shown only in phone mode
  glm::vec3 localPos_Alt{0.0f};      // this object's local position in sensor mode

  void onStart() override;
};

}  // namespace orbek
