#include "player/SimpleGun.h"

#include <cmath>

#include "hud/HUDCntrol.h"
#include "menu/CamPlatformManager.h"
#include "platform/audio/AudioFieldCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Maths.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Text3D.h"
#include "platform/scene/FieldLimits.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/CrashObj.h"
#include "player/GranateControl.h"
#include "player/GranatePool.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

namespace {
// The gun's energy gauge shows 100 / max_SimEnergy units a bar: from one bar to one a unit.
constexpr float kMinEnergyBars = 1.0f;
constexpr float kMaxEnergyBars = 100.0f;

// Energy is a percentage.
constexpr float kFullEnergy = 100.0f;
// Grenades made when the gun starts: more than are ever out at once in a run (a grenade is
// out from its shot until its blast has faded, about four seconds for a street object, and a
// lock-on takes two).
constexpr int kGrenadesMadeAhead = 4;
// Steps the Oculus headset's button is held before the gun is drawn.
constexpr int32_t kOculusDrawSteps = 25;
// The headset's primary button, seen as the left mouse button.
constexpr int kOculusButton = 0;
// How fast the tilted phone swings the arm's start node, per physics step.
constexpr float kTiltFollow = 0.08f;
// Lock-on display states of the HUD mark.
constexpr float kMarkIdle = 1.0f;
constexpr float kMarkLocking = 0.5f;
constexpr float kMarkLocked = 0.0f;
// One bar of the energy read-out.
constexpr char kBarCharacter = '|';

float squared(float v) {
  return v * v;
}
glm::vec3 flat(glm::vec3 screenPoint) {
  screenPoint.z = 0.0f;
  return screenPoint;
}
float squaredLength(const glm::vec3& v) {
  return v.x * v.x + v.y * v.y + v.z * v.z;
}
}  // namespace

void SimpleGun::resetClassState() {
  _localGun = nullptr;
  Automatic = false;
}

void SimpleGun::Add(CrashObj* CO) {
  // An object outside a game scene (the menu's dressing) has no gun to aim at it.
  if (_localGun == nullptr)
    return;
  _localGun->CrashObjects.push_back(CO);
}

void SimpleGun::onCreate() {
  _localGun = this;
  taggetRadius2_ = R_tagget * R_tagget;
  const float barShare = 1.0f / max_SimEnergy;
  barStep_ = static_cast<float>(static_cast<int32_t>(barShare * kFullEnergy));
  // Room for a full read-out now, so redrawing it in play never allocates.
  if (barStep_ > 0.0f)
    barsText_.reserve(static_cast<size_t>(std::ceil(kFullEnergy / barStep_)));
}

void SimpleGun::onStart() {
  cam = CamPlatformManager::getMainCam();
  grenades();
  makeRoomForTheScenesObjects();
  // On the cardboard holder the phone has no button to draw with: the gun is out from the
  // beginning.
  if (ORBEKSittings::CardBoard_And_Phone())
    Active(true);
}

// The scene's objects are gone with the gun; nothing may reach them through the register.
void SimpleGun::onDestroy() {
  if (_localGun == this)
    _localGun = nullptr;
}

void SimpleGun::Active(bool v) {
  Act = v;
  Scale = kMarkIdle;
  if (v && Source != nullptr && Activ)
    Source->playOneShot(Activ);
  HUDCntrol::On_off_GUN(v);
}

void SimpleGun::holster() {
  Act = false;
  Scale = kMarkIdle;
  HUDCntrol::On_off_GUN(false);
}

void SimpleGun::StartAutomatic() {
  HUDCntrol::HARD_CORE(true);
  t_auto = 0;
  Automatic = true;
}

void SimpleGun::EndAutomatic() {
  Automatic = false;
  HUDCntrol::HARD_CORE(false);
}

// A bonus picked up where no gun is drawn (a scene without one) has nothing to power.
void SimpleGun::StartAutomatic_Mode() {
  if (_localGun != nullptr)
    _localGun->StartAutomatic();
}

void SimpleGun::onPhysicsStep() {
  rechargeEnergy();
  if (ORBEKSittings::CardBoard_And_Phone() && !Act && canPayShot())
    Active(true);
  countAutomaticMode();
  showOutline();
  HUDCntrol::UpdateEnergy(energy, removeEnergy);
  if (ORBEKSittings::Oculus_And_Phone())
    followOculusButton();
  showDrawnState();
  float outlineGoal = 0.0f;
  if (!aim(outlineGoal))
    return;
  ColorSelects = math::lerp(ColorSelects, outlineGoal, smth);
  UpdateIND();
  if (Act)
    selectTargetAndFire();
}

void SimpleGun::rechargeEnergy() {
  if (energy >= kFullEnergy || Automatic)
    energy = kFullEnergy;
  else
    energy += summEnergy;
}

void SimpleGun::countAutomaticMode() {
  if (!Automatic)
    return;
  const int32_t counted = t_auto;
  t_auto = counted + 1;
  if (counted >= TimeAutomatick)
    EndAutomatic();
}

void SimpleGun::showOutline() {
  for (MeshRenderer* renderer : LightSelect)
    if (renderer->material())
      renderer->ownMaterial().setFloat(Material::kOutline, ColorSelects);
}

// Held long enough the button draws the gun; letting go holsters it.
void SimpleGun::followOculusButton() {
  const bool held = Input::getMouseButton(kOculusButton);
  if (held) {
    if (t_ovr <= kOculusDrawSteps - 1) {
      ++t_ovr;
      if (t_ovr == kOculusDrawSteps)
        Active(true);
    }
  } else if (ovrButtonHeld_) {
    t_ovr = 0;
    holster();
  }
  ovrButtonHeld_ = held;
}

// Whoever draws or holsters the gun (the arming zone, the button, an empty cardboard gun), the
// sight shows only on a live gun, and with the sensor a holstered gun says how to draw it.
void SimpleGun::showDrawnState() {
  const int drawn = Act ? 1 : 0;
  if (drawn == drawnShown_)
    return;
  drawnShown_ = drawn;
  for (SceneObject* part : Sight)
    if (part != nullptr)
      part->setActive(Act);
  if (ArmHint != nullptr)
    ArmHint->setActive(!Act && ORBEKSittings::Sensor());
}

bool SimpleGun::aim(float& outlineGoal) {
  if (ORBEKSittings::Sensor()) {
    if (!Act) {
      ColorSelects = math::lerp(ColorSelects, 0.0f, smth);
      return false;
    }
    aimFromArm();
    outlineGoal = 1.0f;
    return true;
  }
  const bool ready = ORBEKSittings::Oculus() || canPayShot();
  if (Act && ready) {
    if (ORBEKSittings::haveGyro()) {
      Midle = cam->node().forward();
      Targ = Midle;
    } else {
      aimByTilt();
    }
    turnArmToward(Midle + HeadMark->position());
    outlineGoal = 1.0f;
    return true;
  }
  restArm();
  Scale = kMarkLocked;
  t = 0;
  outlineGoal = 0.0f;
  return true;
}

void SimpleGun::aimFromArm() {
  const glm::vec3 from = FromTransform->position();
  const glm::vec3 midpoint = (from + ToTransform->position()) * 0.5f;
  Midle = q180 * math::normalize(midpoint - from);
  Targ = Targ + (Midle - Targ) * smthGun;
}

// The phone's tilt swings the arm's start node; the end node follows it in the scene.
void SimpleGun::aimByTilt() {
  const float tilt = Input::acceleration().z;
  const glm::quat goal = math::euler(-90.0f - 90.0f * tilt, 180.0f, 90.0f);
  FromTransform->setRotation(math::nlerp(FromTransform->rotation(), goal, kTiltFollow));
  aimFromArm();
}

void SimpleGun::turnArmToward(const glm::vec3& point) {
  Shulder->setRotation(
      math::nlerp(Shulder->rotation(),
                  math::lookRotation(point - Shulder->position(), math::kUp) * rotater_Hand, smth));
  Ebow->setRotation(
      math::nlerp(Ebow->rotation(),
                  math::lookRotation(point - Ebow->position(), math::kUp) * rotater_Hand, smth));
}

void SimpleGun::restArm() {
  Shulder->setRotation(math::nlerp(Shulder->rotation(), Offset_Shulder, smth));
  Ebow->setRotation(math::nlerp(Ebow->rotation(), Offset_From, smth));
}

void SimpleGun::selectTargetAndFire() {
  vec = flat(cam->worldToScreenPoint(HeadMark->position() + Targ));
  if (CrashObj* target = nearestCapturedTarget()) {
    DO = target;
    lockOn();
  } else {
    Scale = kMarkIdle;
    t = 0;
  }
  updateMark();
}

// Objects behind the gun or beyond its reach are turned away by their z alone, before the
// costlier projection to the screen.
CrashObj* SimpleGun::nearestCapturedTarget() {
  const float gunZ = node().position().z;
  const float captureRadius2 = taggetRadius2_ * squared(ORBEKSittings::GetScaleTarget());
  float best = DistWork;
  CrashObj* nearest = nullptr;
  for (CrashObj* candidate : CrashObjects) {
    if (candidate->Used())
      continue;
    const glm::vec3 position = candidate->node().position();
    const float dz = position.z - gunZ;
    if (!(dz > 0.0f && dz < DistWork))
      continue;
    CrashObjTarget = flat(cam->worldToScreenPoint(position));
    if (!(squaredLength(vec - CrashObjTarget) < captureRadius2))
      continue;
    // Strictly nearer only: at equal distance the object registered first keeps the aim.
    if (dz < best) {
      best = dz;
      nearest = candidate;
    }
  }
  return nearest;
}

void SimpleGun::lockOn() {
  Scale = kMarkLocking;
  // Without energy for a shot the lock-on waits where it is.
  if (!canPayShot())
    return;
  const int32_t counted = t;
  t = counted + 1;
  if (counted > max_T * 0.5f)
    Scale = kMarkLocked;
  if (t >= max_T)
    shoot();
}

void SimpleGun::shoot() {
  energy -= removeEnergy;
  Scale = kMarkIdle;
  Event();
  if (Source != nullptr && Fire)
    Source->playOneShot(Fire);
  for (ParticleEmitter* muzzle : {FireGun1, FireGun2})
    if (muzzle != nullptr)
      muzzle->emit(1);
}

void SimpleGun::Event() {
  t = 0;
  DO->Used(true);
  GranateControl* control =
      &grenades().take(FireGun1->node().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  control->fireAt(*DO, node());
  DO = nullptr;
  // The cardboard holder has no button: an empty gun holsters itself until it has recharged.
  if (ORBEKSittings::CardBoard_And_Phone() && !canPayShot())
    holster();
}

// Every destructible object of the scene registers when it first starts, many only in play,
// when their pooled block or helicopter is first used: room for all of them (and for their
// pieces' places) is made now.
void SimpleGun::makeRoomForTheScenesObjects() {
  size_t count = 0;
  for (SceneObject* root : object().scene().roots())
    for (CrashObj* crash : root->getComponentsInChildren<CrashObj>(true)) {
      crash->makeRoomForPiecePlaces();
      ++count;
    }
  CrashObjects.reserve(CrashObjects.size() + count);
}

GranatePool& SimpleGun::grenades() {
  if (grenades_ == nullptr) {
    grenades_ = object().addComponent<GranatePool>();
    grenades_->fill(perfabGranate.name, perfabGranate.empty() ? 0 : kGrenadesMadeAhead);
  }
  return *grenades_;
}

// With the camera's gaze the mark stays centred and only scales. Otherwise it goes where the
// aim ray meets the HUD plane; an aim parallel to that plane (Targ.z of 0) meets it nowhere,
// so the mark then keeps its last place and only scales.
void SimpleGun::updateMark() {
  const bool markFollowsAim = ORBEKSittings::Sensor() || !ORBEKSittings::haveGyro();
  if (!markFollowsAim || Targ.z == 0.0f) {
    HUDCntrol::UpdateTargetMarkScale(Scale, smthGun);
    return;
  }
  const glm::vec3 origin = HeadMark->position();
  const glm::vec3 mark = origin + Targ * ((_hud->position().z - origin.z) / Targ.z);
  HUDCntrol::UpdateTargetMarkNative(mark, Scale, smthGun);
}

// Changes only when the bar count does, so a steady read-out builds no new text.
void SimpleGun::UpdateIND() {
  if (TM == nullptr)
    return;
  size_t bars = 0;
  if (energy > 0.0f) {
    bars = static_cast<size_t>(std::ceil(energy / barStep_));
  }
  if (bars == shownBars_)
    return;
  shownBars_ = bars;
  barsText_.assign(bars, kBarCharacter);
  TM->setText(barsText_);
}

void SimpleGun::reflect(TypeBuilder<SimpleGun>& t) {
  t.field("Act", &SimpleGun::Act);
  t.field("HeadMark", &SimpleGun::HeadMark).required();
  t.field("FromTransform", &SimpleGun::FromTransform).required();
  t.field("ToTransform", &SimpleGun::ToTransform).required();
  t.field("DistWork", &SimpleGun::DistWork);
  t.field("R_tagget", &SimpleGun::R_tagget);
  t.field("TM", &SimpleGun::TM);
  t.field("max_SimEnergy", &SimpleGun::max_SimEnergy).range(kMinEnergyBars, kMaxEnergyBars);
  t.field("energy", &SimpleGun::energy);
  t.field("removeEnergy", &SimpleGun::removeEnergy);
  t.field("summEnergy", &SimpleGun::summEnergy);
  t.field("t", &SimpleGun::t).range(0, kMaxSceneSteps);
  t.field("max_T", &SimpleGun::max_T).range(0, kMaxSceneSteps);
  t.field("perfabGranate", &SimpleGun::perfabGranate).required();
  t.field("FireGun1", &SimpleGun::FireGun1).required();
  t.field("FireGun2", &SimpleGun::FireGun2);
  t.field("LightSelect", &SimpleGun::LightSelect).required();
  t.field("ColorSelects", &SimpleGun::ColorSelects);
  t.field("smth", &SimpleGun::smth);
  t.field("q180", &SimpleGun::q180);
  t.field("smthGun", &SimpleGun::smthGun);
  t.field("Source", &SimpleGun::Source);
  t.field("Activ", &SimpleGun::Activ);
  t.field("Fire", &SimpleGun::Fire);
  t.field("Scale", &SimpleGun::Scale);
  t.field("Shulder", &SimpleGun::Shulder).required();
  t.field("Ebow", &SimpleGun::Ebow).required();
  t.field("Offset_Shulder", &SimpleGun::Offset_Shulder);
  t.field("Offset_From", &SimpleGun::Offset_From);
  t.field("TimeAutomatick", &SimpleGun::TimeAutomatick).range(0, kMaxSceneSteps);
  t.field("t_auto", &SimpleGun::t_auto).range(0, kMaxSceneSteps);
  t.field("_hud", &SimpleGun::_hud).required();
  t.field("rotater_Hand", &SimpleGun::rotater_Hand);
  t.field("t_ovr", &SimpleGun::t_ovr).range(0, kMaxSceneSteps);
  t.field("Sight", &SimpleGun::Sight);
  t.field("ArmHint", &SimpleGun::ArmHint);
  t.operation("Active", static_cast<void (SimpleGun::*)(bool)>(&SimpleGun::Active));
  t.operation("StartAutomatic", &SimpleGun::StartAutomatic);
  t.operation("EndAutomatic", &SimpleGun::EndAutomatic);
  t.operation("UpdateIND", &SimpleGun::UpdateIND);
  t.operation("Event", &SimpleGun::Event);
}

}  // namespace orbek
