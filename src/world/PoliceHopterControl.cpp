#include "world/PoliceHopterControl.h"

#include <algorithm>

#include "hud/HUDCntrol.h"
#include "platform/audio/AudioFieldCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Maths.h"
#include "platform/render/LensFlare.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/CrashObj.h"
#include "world/Pool.h"
#include "world/WorldMoover.h"

namespace orbek {

namespace {
const char* const kHipsName = "Hips";
// The body and gun models lie on their sides: these turns stand them up facing their heading.
constexpr float kBodyPitch = 90.0f;
constexpr float kQuarterTurn = 90.0f;
constexpr float kGunRoll = 180.0f;
// Longest reload scene data may set, in physics steps: hours, far from the counter's overflow.
constexpr int32_t kMaxReloadSteps = 1'000'000;
}  // namespace

void PoliceHopterControl::reflect(TypeBuilder<PoliceHopterControl>& t) {
  t.field("Gun", &PoliceHopterControl::Gun).required();
  t.field("Boby", &PoliceHopterControl::Boby).required();
  t.field("ReloadTime", &PoliceHopterControl::ReloadTime).range(0, kMaxReloadSteps);
  t.field("reload_time", &PoliceHopterControl::reload_time).range(0, kMaxReloadSteps);
  t.field("FireGun", &PoliceHopterControl::FireGun).required();
  t.field("CanFire", &PoliceHopterControl::CanFire);
  t.field("Indications", &PoliceHopterControl::Indications);
  t.field("indicator", &PoliceHopterControl::indicator).required();
  t.field("smth", &PoliceHopterControl::smth);
  t.field("CrashControl", &PoliceHopterControl::CrashControl).required();
  t.field("Source", &PoliceHopterControl::Source).required();
  t.field("Fire", &PoliceHopterControl::Fire);
  t.field("Laser", &PoliceHopterControl::Laser).required();
  t.field("Active", &PoliceHopterControl::Active);
  t.operation("Reset", &PoliceHopterControl::Reset);
  t.operation("Off", &PoliceHopterControl::Off);
}

void PoliceHopterControl::onStart() {
  Player = engine().findObject(kHipsName);
  CrashControl->crash_local.subscribe(this, [this] { Off(); });
}

// The callback holds this, so it must not outlive the component.
void PoliceHopterControl::onDestroy() {
  if (CrashControl != nullptr)
    CrashControl->crash_local.unsubscribeAll(this);
}

void PoliceHopterControl::onPhysicsStep() {
  // Without the avatar in the scene there is no one to aim at.
  if (Player == nullptr)
    return;
  recycleWreckBehindPlayer();
  turnTowardPlayer();
  // Turning goes on without CanFire; reloading, the laser and firing stop here.
  if (!CanFire)
    return;
  showReload();
  const float aimError = math::angle(rot, realRot);
  const float laserGoal = OnTarget(aimError) ? kLaserOnTarget : kLaserOffTarget;
  Laser->setBrightness(math::lerp(Laser->brightness(), laserGoal, smth));
  // The value before the increment is tested: with ReloadTime 200 the counts 0 to 200 wait and 201
  // fires, one shot every 202 steps.
  const int32_t old = reload_time++;
  if (old <= ReloadTime)
    return;
  fire(aimError);
}

// The wreck stays in the street until the player has gone past it.
void PoliceHopterControl::recycleWreckBehindPlayer() {
  // The ride runs toward +z, so a smaller z means behind the player.
  if (Active || node().position().z >= Player->node().position().z)
    return;
  Pool::Destroy(object());
  CrashControl->Reset();
}

void PoliceHopterControl::turnTowardPlayer() {
  realRot = math::lookRotation(node().position() - Player->node().position(), math::kUp);
  // Only a share smth of the gap closes per step: at 0.01, an error of 10 degrees to a still
  // target takes about 160 steps to drop below kHitAngle.
  rot = math::nlerp(rot, realRot, smth);
  const glm::vec3 angles = math::eulerAngles(rot);
  // The body takes only the heading and the gun only the pitch, each on top of its model's rest
  // turn.
  Boby->node().setLocalRotation(math::euler(kBodyPitch, angles.y + kQuarterTurn, 0.0f));
  Gun->node().setLocalRotation(math::euler(0.0f, angles.x + kQuarterTurn, kGunRoll));
}

int PoliceHopterControl::IndicatorFrame(int32_t reloadCounter, int32_t reloadTime, int frames) {
  // A single frame would divide by zero below.
  if (frames <= 1)
    return 0;
  // With 200 steps and 5 frames, each frame lasts 50: count 120 gives frame 2, and 200 or 201
  // gives frame 4.
  const int32_t stepsPerFrame = reloadTime / (frames - 1);
  if (stepsPerFrame == 0)
    return 0;
  // A reload time too short for its frames would run past the last one: hold it there.
  return std::min(static_cast<int>(reloadCounter / stepsPerFrame), frames - 1);
}

void PoliceHopterControl::showReload() {
  if (Indications.empty())
    return;
  const int frames = static_cast<int>(Indications.size());
  indicator->setSprite(Indications[IndicatorFrame(reload_time, ReloadTime, frames)]);
}

void PoliceHopterControl::fire(float aimError) {
  reload_time = 0;
  FireGun->emit(1);
  if (Fire)
    Source->playOneShot(Fire);
  if (OnTarget(aimError)) {
    WorldMoover::ZeroSpeed();
    HUDCntrol::CrashGunPlay();
  }
}

void PoliceHopterControl::Reset() {
  indicator->setEnabled(true);
  Active = true;
  Laser->setEnabled(true);
  CanFire = true;
  Boby->node().setLocalRotation(math::euler(kBodyPitch, kQuarterTurn, 0.0f));
  Gun->node().setLocalRotation(math::euler(0.0f, kQuarterTurn, kGunRoll));
}

void PoliceHopterControl::Off() {
  // The wreck keeps its place in the street while its slot rides on with the player.
  node().setParent(nullptr, true);
  Active = false;
  Laser->setEnabled(false);
  indicator->setEnabled(false);
  CanFire = false;
  // Reset leaves the counter alone, so clearing it here is what makes a respawned unit begin with
  // a full reload.
  reload_time = 0;
  // Raised last, so listeners find the unit already in its wreck state.
  crash.raise();
}

}  // namespace orbek
