#include "world/WorldMoover.h"

#include "platform/core/ClassState.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Node.h"

namespace orbek {

namespace {
ORBEK_CLASS_STATE([] { WorldMoover::localWM = nullptr; });

// What the pace of the city reads before the first measurement of a run.
constexpr float kDefaultProgress = 0.08f;
}  // namespace

void WorldMoover::onCreate() {
  localWM = this;
}

void WorldMoover::onDestroy() {
  if (localWM == this)
    localWM = nullptr;
}

float WorldMoover::RealVal() {
  return localWM != nullptr ? localWM->real_val : kDefaultProgress;
}

void WorldMoover::Stop() {
  setEnabled(false);
}

void WorldMoover::onPhysicsStep() {
  measureProgress();
}

// A measurement, not a command: any forward movement of the capsule counts, backwards too.
void WorldMoover::measureProgress() {
  const float z = ChCo->node().position().z;
  real_val = z - old_Val;
  old_Val = z;
}

}  // namespace orbek
