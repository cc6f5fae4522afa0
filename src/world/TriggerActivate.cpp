/*
 * Measures each frame how far target is from this node and arms or disarms the gun to match,
 * standing aside while phone sensors are in use.
 */
#include "world/TriggerActivate.h"

#include <glm/glm.hpp>

#include "hud/HUDCntrol.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

void TriggerActivate::onStart() {
  if (ORBEKSittings::PhoneSensors())
    setEnabled(false);
}

// Armed once per approach (with its sound); disarmed quietly every frame while away.
void TriggerActivate::onFrame() {
  // Asked again each frame, so a switch to phone sensors after onStart also leaves the gun alone.
  if (ORBEKSittings::PhoneSensors())
    return;
  const glm::vec3 d = target->node().position() - node().position();
  // Both sides are squared: with dist_Work at 0.25 the gun arms nearer than 0.5 units, and exactly
  // 0.5 counts as away.
  if (glm::dot(d, d) < dist_Work) {
    if (!HG->Act)
      HG->Active(true);
    return;
  }
  HG->Act = false;
  HG->Scale = 1.0f;
  HUDCntrol::On_off_GUN(false);
}

void TriggerActivate::reflect(TypeBuilder<TriggerActivate>& t) {
  t.field("target", &TriggerActivate::target).required();
  t.field("HG", &TriggerActivate::HG);
  t.field("dist_Work", &TriggerActivate::dist_Work);
}

}  // namespace orbek
