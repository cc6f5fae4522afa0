#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// The finish line on the final block: the player's capsule passing through it ends the run
// successfully.
class FinalComplate : public Component {
 public:
  const char* typeName() const override { return "FinalComplate"; }
  static void reflect(TypeBuilder<FinalComplate>& t);

  void onTriggerEnter(Collider& other) override;
};

}  // namespace orbek
