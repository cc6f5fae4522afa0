#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Something in the city the player can smash: a street object or a police helicopter. It
// offers itself to the hand gun as a target when it starts. The pieces, the three ways of
// breaking, the scoring and the reset of the intact state belong here too.
class CrashObj : public Component {
 public:
  const char* typeName() const override { return "CrashObj"; }
  static void reflect(TypeBuilder<CrashObj>& t);

  // Registers with the gun of the scene, which must have been created already.
  void onStart() override;
};

}  // namespace orbek
