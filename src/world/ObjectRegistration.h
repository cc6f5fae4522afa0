#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// A gesture area: a tracked body part passing through it reports the area and the part to the
// avatar's action table, which recognises sequences of areas as actions.
class ObjectRegistration : public Component {
 public:
  const char* typeName() const override { return "ObjectRegistration"; }
  static void reflect(TypeBuilder<ObjectRegistration>& t);

  char id_area = '\0';  // the area's letter in the action patterns

  void onTriggerEnter(Collider& other) override;
};

}  // namespace orbek
