/*
 * Runs the chase as a target point, needPolice, that the vehicle trails. Each physics step moves
 * the target by the speed difference, turns its place between the far and near ends into a
 * closeness for the HUD, and then moves the vehicle. Crashes and the police bonus shift only the
 * target.
 */
#include "world/PoliceBack.h"

#include "hud/HUDCntrol.h"
#include "platform/core/Maths.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/CrashObj.h"
#include "world/WorldMoover.h"

namespace orbek {

void PoliceBack::resetClassState() {
  localPolice = nullptr;
}

void PoliceBack::reflect(TypeBuilder<PoliceBack>& t) {
  t.field("Player", &PoliceBack::Player).required();
  t.field("PoliceMan", &PoliceBack::PoliceMan).required();
  t.field("k_Stop_police", &PoliceBack::k_Stop_police);
  t.field("smth", &PoliceBack::smth);
  t.field("Min_dist", &PoliceBack::Min_dist);
  t.field("Max_dist", &PoliceBack::Max_dist);
  t.field("Delta_speedPolice", &PoliceBack::Delta_speedPolice);
  t.operation("Crash", &PoliceBack::Crash);
}

void PoliceBack::onCreate() {
  localPolice = this;
}

// The player's place on the carrier: where the vehicle's parent sees it. For a reference point
// on the carrier that is its local position; the player itself may be named, whose x the ride
// steers.
glm::vec3 PoliceBack::playerOnCarrier() const {
  const Node& player = Player->node();
  const Node* carrier = PoliceMan->node().parent();
  if (carrier == nullptr || player.parent() == carrier)
    return player.localPosition();
  return carrier->inverseTransformPoint(player.position());
}

void PoliceBack::onStart() {
  localPolice = this;
  const glm::vec3 player = playerOnCarrier();
  // The two distances become carrier z values here, so this must run once. With the player at z 0,
  // distances 10 and 1 become -10 and -1, and Min_Max is 1/9; the two must differ.
  Max_dist = player.z - Max_dist;
  Min_dist = player.z - Min_dist;
  Delta_speedPolice += WorldMoover::MinVal();
  Min_Max = 1.0f / (Min_dist - Max_dist);
  needPolice = glm::vec3(player.x, player.y, Max_dist);
  PoliceMan->node().setLocalPosition(needPolice);
  CrashObj::crash.subscribe(this, [this] { Crash(); });
}

void PoliceBack::onDestroy() {
  CrashObj::crash.unsubscribeAll(this);
  // Another instance may have taken the pointer over since, and it must keep it.
  if (localPolice == this)
    localPolice = nullptr;
}

void PoliceBack::onPhysicsStep() {
  const glm::vec3 player = playerOnCarrier();
  needPolice.z =
      math::clamp(needPolice.z + Delta_speedPolice - WorldMoover::RealVal(), Max_dist, Min_dist);
  needPolice.x = math::lerp(needPolice.x, player.x, smth);
  // With ends at -10 and -1, a target at z -1.4 gives 8.6 / 9, about 0.956, which counts as
  // caught.
  PoliceDist = (needPolice.z - Max_dist) * Min_Max;
  HUDCntrol::PoliceDist(PoliceDist);
  if (PoliceDist >= kCaught) {
    setEnabled(false);
    HUDCntrol::WantedPlay();
  }
  Node& vehicle = PoliceMan->node();
  // The vehicle covers at most smth per step, so a push-back of 2 units takes it about four steps
  // at 0.5.
  vehicle.setLocalPosition(math::moveTowards(vehicle.localPosition(), needPolice, smth));
}

void PoliceBack::Dest_Police() {
  if (localPolice == nullptr)
    return;
  localPolice->needPolice.z = localPolice->Max_dist;
  HUDCntrol::POLICE_DES();
}

void PoliceBack::Crash() {
  // May overshoot the far end; the clamp in the next physics step brings it back.
  needPolice += glm::vec3(0.0f, 0.0f, -k_Stop_police);
}

}  // namespace orbek
