/*
 * Turns a trigger contact into a bonus. The collider's tag decides whether grant runs; grant picks
 * the effect by mode, calls a static function of the gun, the world mover or the police, and then
 * tells the subscribers of granted. The counting and the switching off stand outside the tag
 * check.
 */
#include "player/BonuseINC.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKData.h"
#include "world/PoliceBack.h"
#include "world/WorldMoover.h"

namespace orbek {

namespace {
// What may pick a bonus up: the player's body and hands.
bool isPlayer(const SceneObject& object) {
  return object.compareTag("Player") || object.compareTag("R_Hand") || object.compareTag("L_Hand");
}
}  // namespace

void BonuseINC::resetClassState() {
  granted.clear();
}

void BonuseINC::onTriggerEnter(Collider& other) {
  if (isPlayer(other.object()))
    grant();
  ORBEKData::countUp(ORBEKData::Used_bonus);
  object().setActive(false);
}

void BonuseINC::grant() const {
  switch (mode) {
    case BonuseModes::EnergyAutomatic:
      SimpleGun::StartAutomatic_Mode();
      break;
    case BonuseModes::SpeedRun:
      WorldMoover::MaxSpeed();
      break;
    case BonuseModes::TimeLaps:
      PoliceBack::Dest_Police();
      break;
  }
  // Raised last, so a handler runs after the effect's own call has returned.
  granted.raise(mode);
}

void BonuseINC::reflect(TypeBuilder<BonuseINC>& t) {
  t.field("mode", &BonuseINC::mode);
}

}  // namespace orbek
