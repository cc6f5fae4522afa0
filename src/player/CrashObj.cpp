/*
 * Breaks an object into its rigid pieces and puts it together again. A collision, an explosion or
 * a body contact leads to ActivateRigid, which sets Lock, frees the pieces and switches off the
 * whole object's box; hand hits and explosions also score and raise crash. While Rec is set, each
 * physics step pushes the pieces with Force. Reset undoes all this from the local poses that
 * onStart recorded, so onStart must have run before a crash can be undone fully.
 */
#include "player/CrashObj.h"

#include "hud/BattelfealInfoMini.h"
#include "hud/HUDCntrol.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKData.h"

namespace orbek {

namespace {
const char* const kPlayerTag = "Player";
const char* const kRightHandTag = "R_Hand";
const char* const kLeftHandTag = "L_Hand";

// Points of a helicopter, of a street object that drops and of one that only falls apart.
constexpr int32_t kHelicopterPoints = 1000;
constexpr int32_t kDroppingPoints = 500;
constexpr int32_t kFallingPoints = 250;
// The spin an explosion gives every piece, in the piece's own axes.
constexpr glm::vec3 kExplosionSpin{15.0f, 10.0f, 0.0f};

BoxCollider* pieceCollider(Rigidbody* piece) {
  return piece->object().getComponent<BoxCollider>();
}
}  // namespace

void CrashObj::resetClassState() {
  crash.clear();
}

// The record of the intact pose is made at start; its room is made here, when the object is
// made (for objects first switched on in play the gun makes it ahead, at its own start).
void CrashObj::onCreate() {
  makeRoomForPiecePlaces();
}

void CrashObj::makeRoomForPiecePlaces() {
  defPos.reserve(RB.size());
  defQua.reserve(RB.size());
}

void CrashObj::onStart() {
  BC = object().getComponent<BoxCollider>();
  // Emptied first so that entry i of both lists belongs to RB[i]; clearing a vector keeps its
  // reserved room, so the refill need not allocate.
  defPos.clear();
  defQua.clear();
  for (Rigidbody* piece : RB) {
    defPos.push_back(piece->node().localPosition());
    defQua.push_back(piece->node().localRotation());
  }
  SimpleGun::Add(this);
}

void CrashObj::onPhysicsStep() {
  if (!Rec)
    return;
  for (Rigidbody* piece : RB)
    piece->addForce(Force, ForceMode::Force);
}

void CrashObj::onCollision(const Collision& collision) {
  // The first hit sets Lock, so the further contacts of a broken object neither score nor raise
  // crash again.
  if (Lock)
    return;
  // The first contact point names the collider that was hit; without contact points the
  // collision's own collider stands in, and either may be null.
  const Collider* other =
      collision.contactCount > 0 ? collision.contacts[0].otherCollider : collision.collider;
  if (other == nullptr)
    return;
  const SceneObject& hitter = other->object();
  if (hitter.compareTag(kPlayerTag)) {
    ActivateRigid(false);
  } else if (hitter.compareTag(kRightHandTag) || hitter.compareTag(kLeftHandTag)) {
    // Only a hand hit can set Rec: with CanDrop the pieces are pushed by Force from then on,
    // without it they just come loose. The player's body passes false and scores nothing.
    ActivateRigid(CanDrop);
    sendScore();
    crash.raise();
  }
}

void CrashObj::ActivateExplosive() {
  // Must come before AddExplosive: the pieces are kinematic until they are set loose, and forces
  // do not move kinematic bodies.
  ActivateRigid(false);
  AddExplosive();
  sendScore();
}

void CrashObj::ContactBody() {
  // Without this check a contact during a running drop would clear Rec and end the push.
  if (!Lock)
    ActivateRigid(false);
}

void CrashObj::GranateContact() {
  // Called on its own, this leaves the pieces as they are and does not set Lock.
  if (BC != nullptr)
    BC->setEnabled(false);
}

void CrashObj::ActivateRigid(bool _Rec) {
  Lock = true;
  setPiecesLoose(true);
  GranateContact();
  Rec = _Rec;
}

void CrashObj::AddExplosive() {
  // The offset is subtracted: with the node at (0, 5, 0) and ExplosiveDelta (0, 2, 0) the blast
  // starts at (0, 3, 0).
  const glm::vec3 centre = node().position() - ExplosiveDelta;
  for (Rigidbody* piece : RB) {
    piece->addExplosionForce(ExplosiveForce, centre, R, ForceMode::Force);
    piece->addRelativeTorque(kExplosionSpin, ForceMode::Impulse);
  }
  placeEffect();
  crash.raise();
  crash_local.raise();
  setEnabled(false);
}

// A helicopter carries its fire along; a street object leaves it standing in the street.
void CrashObj::placeEffect() {
  if (ParticPerf.empty())
    return;
  Node* parent = IsHopter ? &node() : node().parent();
  SceneObject& effect = ParticPerf.instantiate(engine(), parent);
  effect.node().setPosition(node().position() - DeltaParticCreator);
  // Remembered so that Reset can destroy the effect, which may hang under the parent node rather
  // than under this one.
  partic = &effect.node();
}

void CrashObj::sendScore() {
  int32_t points = kFallingPoints;
  // Tested before CanDrop, so a helicopter scores 1000 whatever CanDrop says; a street object
  // scores 500 with it and 250 without.
  if (IsHopter) {
    points = kHelicopterPoints;
    ORBEKData::countUp(ORBEKData::Crash_Copter);
  } else {
    points = CanDrop ? kDroppingPoints : kFallingPoints;
    ORBEKData::countUp(ORBEKData::Crash_Trash);
  }
  HUDCntrol::AddScore(points);
  BattelfealInfoMini::AddScore(points);
}

void CrashObj::Reset() {
  // An object that is not locked is left alone, so a second Reset in a row changes nothing.
  if (!Lock)
    return;
  if (partic != nullptr) {
    engine().destroy(partic->object());
    partic = nullptr;
  }
  Rec = false;
  Lock = false;
  setEnabled(false);
  setPiecesLoose(false);
  if (BC != nullptr)
    BC->setEnabled(true);
  // Bounded by both lists, so pieces without a recorded pose are skipped. Speeds are cleared along
  // with the pose so that no motion of the last crash is carried over.
  for (size_t i = 0; i < RB.size() && i < defPos.size(); ++i) {
    RB[i]->setVelocity(glm::vec3(0.0f));
    RB[i]->setAngularVelocity(glm::vec3(0.0f));
    RB[i]->node().setLocalPosition(defPos[i]);
    RB[i]->node().setLocalRotation(defQua[i]);
  }
}

void CrashObj::setPiecesLoose(bool loose) {
  for (Rigidbody* piece : RB) {
    // A piece without a box still changes between kinematic and free.
    if (BoxCollider* box = pieceCollider(piece))
      box->setEnabled(loose);
    piece->setKinematic(!loose);
  }
}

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

}  // namespace orbek
