#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class CharacterController;

// The world mover of the game scene: it rides the player's character capsule through the
// streaming city. Each physics step it measures how far the capsule really moved forward,
// which paces the cross traffic, the ground police and the escape gauge. One per game scene,
// reached through the class-wide operations.
class WorldMoover : public Component {
 public:
  const char* typeName() const override { return "WorldMoover"; }
  static void reflect(TypeBuilder<WorldMoover>& t);

  static inline WorldMoover* localWM = nullptr;

  CharacterController* ChCo = nullptr;
  // The capsule's world z at the previous physics step.
  float old_Val = 0.0f;
  // The capsule's forward movement during the last physics step, in world units.
  float real_val = 0.08f;

  // Forward movement of the last physics step; the default before any mover has measured.
  static float RealVal();
  // Switches the mover off for the rest of the scene: nothing moves or is measured any more.
  void Stop();

  void onCreate() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  void measureProgress();
};

}  // namespace orbek
