#pragma once

#include <cstdint>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// A pickup along the route: the player's body or a hand passing through it grants automatic
// fire with unlimited energy, top speed, or the police set back to their farthest. Whatever
// passes through, the pickup is counted and disappears until a block places it again.
class BonuseINC : public Component {
 public:
  enum class BonuseModes : int32_t { EnergyAutomatic = 0, SpeedRun = 1, TimeLaps = 2 };

  const char* typeName() const override { return "BonuseINC"; }
  static void reflect(TypeBuilder<BonuseINC>& t);

  BonuseModes mode = BonuseModes::SpeedRun;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // A pickup gave the player its effect (not raised for what only passed through).
  static inline Event<BonuseModes> granted;

  void onTriggerEnter(Collider& other) override;

 private:
  void grant() const;
};

}  // namespace orbek
