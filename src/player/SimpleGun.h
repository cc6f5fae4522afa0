#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class CrashObj;

// The hand gun of the game scene. Besides its own aiming and firing, the class keeps the
// scene's register of guns: the gun of the current scene, the destructible objects it may aim
// at (each registers itself when it starts, in that order, and stays listed for the gun's
// life) and whether the automatic mode runs, which the HUD shows on the energy bar.
class SimpleGun : public Component {
 public:
  const char* typeName() const override { return "SimpleGun"; }
  static void reflect(TypeBuilder<SimpleGun>& t);

  // Every object registered with this gun, in registration order; it only grows.
  std::vector<CrashObj*> CrashObjects;

  // The gun of the current game scene: the last one created.
  static inline SimpleGun* _localGun = nullptr;
  // The automatic mode runs; kept across scene loads like the gun's energy habits.
  static inline bool Automatic = false;

  // Lists the object with the current scene's gun (twice if it registers twice).
  static void Add(CrashObj* CO);

  // Registers the gun before anything else of its own; the aiming and firing come after.
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace orbek
