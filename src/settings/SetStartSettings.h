#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class ORBEKSittings;

// Placed in the start-up scene: registers the build's settings asset and, once per process,
// decides the game mode from the gyroscope and the tracking start-up's answer.
class SetStartSettings : public Component {
 public:
  const char* typeName() const override { return "SetStartSettings"; }
  static void reflect(TypeBuilder<SetStartSettings>& t);

  ORBEKSittings* TS = nullptr;  // the settings asset to register

  void onCreate() override;
  void onStart() override;
};

}  // namespace orbek
