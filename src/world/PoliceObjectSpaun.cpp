/*
 * Keeps the slot centred between the street's walls and counts physics steps until its helicopter
 * is due. Centring runs every step, whether or not a helicopter flies; counting runs only while
 * Live is false. The helicopter's crash event clears Live, and spawn sets it again.
 */
#include "world/PoliceObjectSpaun.h"

#include "platform/core/Maths.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldLimits.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "world/City_Block_Settings.h"
#include "world/PoliceHopterControl.h"
#include "world/Pool.h"

namespace orbek {

namespace {
constexpr uint32_t kWalls = uint32_t{1} << City_Block_Settings::kBuildingsLayer;
}  // namespace

void PoliceObjectSpaun::reflect(TypeBuilder<PoliceObjectSpaun>& t) {
  t.field("thisObject", &PoliceObjectSpaun::thisObject).required();
  t.field("MinTimeResp", &PoliceObjectSpaun::MinTimeResp).range(0, kMaxSceneSteps);
  t.field("MaxTimeResp", &PoliceObjectSpaun::MaxTimeResp).range(0, kMaxSceneSteps);
  t.field("TimeResp", &PoliceObjectSpaun::TimeResp).range(0, kMaxSceneSteps);
  t.field("t", &PoliceObjectSpaun::t).range(0, kMaxSceneSteps);
  t.field("Live", &PoliceObjectSpaun::Live);
  t.field("L_Ray", &PoliceObjectSpaun::L_Ray);
  t.field("R_Ray", &PoliceObjectSpaun::R_Ray);
  t.field("smth", &PoliceObjectSpaun::smth);
  t.operation("Crash", &PoliceObjectSpaun::Crash);
}

void PoliceObjectSpaun::onStart() {
  startLocalZ_ = node().localPosition().z;
  // Keeps the starting height: later steps rewrite only x and z of this target.
  NewPosition = node().localPosition();
  thisObject->crash.subscribe(this, [this] { Crash(); });
}

void PoliceObjectSpaun::onDestroy() {
  if (thisObject != nullptr)
    thisObject->crash.unsubscribeAll(this);
}

void PoliceObjectSpaun::Crash() {
  Live = false;
}

void PoliceObjectSpaun::onPhysicsStep() {
  centreInStreet();
  if (Live)
    return;
  // The old count is compared, so a TimeResp of 3 waits three steps and spawns on the fourth. With
  // TimeResp and t both 0, the first step spawns at once.
  const int32_t old = t++;
  if (old < TimeResp)
    return;
  spawn();
}

// The carrier sits at x = 0 unturned, so the walls' world x serves as the slot's local x.
void PoliceObjectSpaun::centreInStreet() {
  L_max = sightWall(L_Ray, leftWall_, L_max);
  R_max = sightWall(R_Ray, rightWall_, R_max);
  // Walls met at x -6 and 8 give a centre of 1, which the slot approaches by the fraction smth per
  // step.
  NewPosition.x = (L_max.x + R_max.x) * 0.5f;
  NewPosition.z = startLocalZ_;
  node().setLocalPosition(math::lerp(node().localPosition(), NewPosition, smth));
}

glm::vec3 PoliceObjectSpaun::sightWall(const glm::vec3& direction, WallSighting& sighting,
                                       const glm::vec3& previous) {
  const glm::vec3 unit = math::normalize(direction);
  const glm::vec3 origin = node().position();
  // Cleared first because both sides share RayHit; a left hit left over would pass for the right
  // wall.
  RayHit.reset();
  if (sighting.stillHolds(origin, unit, kRayReach, engine()))
    RayHit = engine().system<PhysicsWorld>().raycastAgainst(*sighting.wall(), origin, unit,
                                                            kRayReach, kWalls);
  // Reached with no usable sighting or when the remembered wall was missed; either way the full
  // cast decides.
  if (!RayHit) {
    castToWall(origin, unit);
    if (RayHit)
      sighting.remember(*RayHit, unit, engine());
    else
      sighting.forget();
  }
  // At a gap in the buildings the last wall point stands in, so the slot does not swerve.
  return RayHit ? RayHit->point : previous;
}

void PoliceObjectSpaun::castToWall(const glm::vec3& origin, const glm::vec3& unit) {
  RayHit = engine().system<PhysicsWorld>().raycast(origin, unit, kRayReach, false, kWalls);
  ++wallCasts_;
}

void PoliceObjectSpaun::spawn() {
  TimeResp = Random::range(MinTimeResp, MaxTimeResp);
  t = 0;
  // Shooting down stops the helicopter and detaches it from the slot, so it is reset and made a
  // child again before being placed and switched on.
  thisObject->Reset();
  thisObject->node().setParent(&node(), true);
  Pool::Instantiate(thisObject->object(), node().position());
  Live = true;
}

}  // namespace orbek
