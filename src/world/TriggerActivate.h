#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SceneObject;
class SimpleGun;

// Arms the hand gun in sensor mode while a chosen body point (a hand) is close to it, and
// disarms it as soon as the point moves away. In phone mode the gun arms itself.
class TriggerActivate : public Component {
 public:
  const char* typeName() const override { return "TriggerActivate"; }
  static void reflect(TypeBuilder<TriggerActivate>& t);

  SceneObject* target = nullptr;  // the point whose distance is measured
  SimpleGun* HG = nullptr;        // the gun to arm
  float dist_Work = 1.0f;         // squared distance below which the gun is armed

  void onStart() override;
  void onFrame() override;
};

}  // namespace orbek
