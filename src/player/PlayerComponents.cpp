#include "player/PlayerComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LensFlare.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "player/ActionItem.h"
#include "player/CrashObj.h"
#include "player/LensFlareFlash.h"
#include "player/SimpleGun.h"

namespace orbek {

void SimpleGun::reflect(TypeBuilder<SimpleGun>&) {}

void CrashObj::reflect(TypeBuilder<CrashObj>& t) {
  t.field("ExplosiveDelta", &CrashObj::ExplosiveDelta);
  t.field("R", &CrashObj::R);
  t.field("RB", &CrashObj::RB).required();
  t.field("DeltaParticCreator", &CrashObj::DeltaParticCreator);
  t.field("ParticPerf", &CrashObj::ParticPerf);
  t.field("Force", &CrashObj::Force);
  t.field("ExplosiveForce", &CrashObj::ExplosiveForce);
  t.field("Rec", &CrashObj::Rec);
  t.field("Lock", &CrashObj::Lock);
  t.field("CanDrop", &CrashObj::CanDrop);
  t.field("IsHopter", &CrashObj::IsHopter);
  t.operation("ActivateExplosive", &CrashObj::ActivateExplosive);
  t.operation("ContactBody", &CrashObj::ContactBody);
  t.operation("GranateContact", &CrashObj::GranateContact);
  t.operation("Reset", &CrashObj::Reset);
}

void LensFlareFlash::reflect(TypeBuilder<LensFlareFlash>& t) {
  t.field("lens", &LensFlareFlash::lens);
  t.field("colorLight", &LensFlareFlash::colorLight);
  t.field("SpeedLens", &LensFlareFlash::SpeedLens);
  t.field("t", &LensFlareFlash::t);
}

namespace Man::Action {
void ActionItem::reflect(TypeBuilder<ActionItem>& t) {
  t.field("animationClipName", &ActionItem::animationClipName);
  t.field("script", &ActionItem::script);
}
}  // namespace Man::Action

void registerPlayerComponents() {
  ComponentRegistry::add<SimpleGun>("SimpleGun");
  ComponentRegistry::add<CrashObj>("CrashObj");
  ComponentRegistry::add<LensFlareFlash>("LensFlareFlash");
}

}  // namespace orbek
