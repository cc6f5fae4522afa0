#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Maths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMaths.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

// Broadphase groups. A pair of collision objects is looked at only when each one's group is
// in the other's mask: scenery never against scenery, the capsule not against solid scenery
// (it sweeps through that itself).
constexpr int kScenery = 1 << 0;         // a solid box without a rigid body
constexpr int kSceneryTrigger = 1 << 1;  // a trigger without a rigid body
constexpr int kDynamic = 1 << 2;         // a dynamic body
constexpr int kKinematic = 1 << 3;       // a kinematic body
constexpr int kCapsule = 1 << 4;         // a character capsule
constexpr int kCarriedTrigger = 1 << 5;  // a trigger on an object with a rigid body
constexpr int kEverything =
    kScenery | kSceneryTrigger | kDynamic | kKinematic | kCapsule | kCarriedTrigger;
constexpr int kTriggers = kSceneryTrigger | kCarriedTrigger;

int maskOf(int group) {
  switch (group) {
    case kScenery:
      return kDynamic | kKinematic | kCarriedTrigger;
    case kSceneryTrigger:
      return kDynamic | kKinematic | kCapsule | kCarriedTrigger;
    case kCapsule:
      return kDynamic | kKinematic | kTriggers;
    default:
      return kEverything;
  }
}

// How far ahead, in halves of its size along each axis, the broadphase's bounds of a moving
// collider reach the way it moves. A box moving a fifth of its length every step, with bounds two
// lengths ahead of it, is re-filed (with a search for new pairs) once in some nine steps instead
// of every other one. Pairs only decide what the contact maths looks at, so no contact is lost
// or gained; bounds reaching further would pair moving boxes with scenery they pass by, which
// costs Bullet's contact maths more than the re-filing saves.
constexpr btScalar kBoundsLookAhead = 4;

// Room made at the start for the collision objects whose bounds are stale between two steps.
constexpr std::size_t kReservedStaleBounds = 512;
// Boxes of a body leaving the world (a body's pieces taken back), placed anew.
constexpr std::size_t kReservedLeavingParts = 64;
// The gap within which sleeping bodies count as touching what moved next to them.
constexpr float kContactReach = ContactReporter::kContactStay;

// Bullet leaves the second user index of a collision object to us: it tells whether the
// object is listed among those whose bounds are stale, so that each is listed once.
constexpr int kBoundsFresh = -1;
constexpr int kBoundsStale = 1;

bool hasStaleBounds(const btCollisionObject& object) {
  return object.getUserIndex2() == kBoundsStale;
}

// Rays longer than this are cut to it (an endless ray has no end point for Bullet).
constexpr float kMaxRayDistance = 1e5f;

// The scene object a Bullet object stands for: a body's, or a loose collider's.
const SceneObject* objectOf(const btCollisionObject& object) {
  if (object.getUserIndex() == PhysicsWorld::kBodyObject)
    return &static_cast<const Rigidbody*>(object.getUserPointer())->object();
  const Collider* collider = PhysicsWorld::colliderOf(object, -1);
  return collider ? &collider->object() : nullptr;
}

// Whether a query limited to the layers in layerMask may meet the object: a loose collider by
// its object's layer, a body by those of its parts.
bool onLayers(const btCollisionObject& object, uint32_t layerMask) {
  if (object.getUserIndex() != PhysicsWorld::kBodyObject) {
    const Collider* collider = PhysicsWorld::colliderOf(object, -1);
    return collider && (collider->object().layerBit() & layerMask) != 0;
  }
  const auto& parts = static_cast<const Rigidbody*>(object.getUserPointer())->parts();
  return std::any_of(parts.begin(), parts.end(), [layerMask](const BoxCollider* part) {
    return (part->object().layerBit() & layerMask) != 0;
  });
}

// Whether `capsule` is the character capsule and `other` something it carries that nothing
// pushes: such a pair is never reported (see mayReport) and has no contact response.
bool capsuleCarries(const btCollisionObject& capsule, const btCollisionObject& other) {
  if (capsule.getUserIndex() != PhysicsWorld::kColliderObject || !other.isStaticOrKinematicObject())
    return false;
  const Collider* carrier = PhysicsWorld::colliderOf(capsule, -1);
  const SceneObject* carried = objectOf(other);
  return carrier && carrier->isCapsule() && carried &&
         Collider::isWithin(*carried, carrier->object());
}

// Bullet's contact maths for every pair but those of the capsule with the kinematic bodies and
// triggers it carries. Bones carried by the capsule and the trigger volumes around them sit inside
// it all the time, and working out how deep a box lies in a capsule is the dearest contact there
// is. Decided each step, so an object carried off (re-parented) is looked at again at once.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!capsuleCarries(a, b) && !capsuleCarries(b, a)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (pair.m_algorithm) {  // as Bullet drops a pair's contact maths: with its contact points
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
}

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, bool hitTriggers, uint32_t layerMask)
      : ClosestRayResultCallback(from, to), hitTriggers_(hitTriggers), layerMask_(layerMask) {}

  // An object none of whose colliders the ray may stop at is passed by before its shapes are
  // tested: a ray for one layer crosses many colliders of others.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!hitTriggers_ && (proxy->m_collisionFilterGroup & kTriggers) != 0)
      return false;
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object.getUserIndex() != PhysicsWorld::kBodyObject)
      return stopsAt(PhysicsWorld::colliderOf(object, -1));
    const auto& parts = static_cast<const Rigidbody*>(object.getUserPointer())->parts();
    return std::any_of(parts.begin(), parts.end(),
                       [this](const Collider* c) { return stopsAt(c); });
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* hit = PhysicsWorld::colliderOf(*result.m_collisionObject, child);
    if (!stopsAt(hit))
      return m_closestHitFraction;
    collider = hit;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  Collider* collider = nullptr;

 private:
  bool stopsAt(const Collider* hit) const {
    return hit && hit->touchable() && (hit->object().layerBit() & layerMask_) != 0;
  }

  bool hitTriggers_;
  uint32_t layerMask_;
};

// The hit a ray callback holds, the distance along a ray `reach` long.
std::optional<RaycastHit> hitOf(const RayCallback& callback, float reach) {
  if (!callback.collider)
    return std::nullopt;
  RaycastHit hit;
  hit.point = bullet::toGlm(callback.m_hitPointWorld);
  hit.normal = math::normalize(bullet::toGlm(callback.m_hitNormalWorld));
  hit.distance = static_cast<float>(callback.m_closestHitFraction) * reach;
  hit.collider = callback.collider;
  hit.object = &callback.collider->object();
  hit.rigidbody = callback.collider->attachedRigidbody();
  return hit;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())),
      follower_(engine, [this](BoxCollider& box) { reseat(box); }),
      reporter_(&PhysicsWorld::colliderOf) {
  world_->setGravity(bullet::toBullet(gravity_));
  dispatcher_->setNearCallback(&nearCallback);
  static_cast<btDbvtBroadphase&>(*broadphase_).m_prediction = kBoundsLookAhead;
  staleBounds_.reserve(kReservedStaleBounds);
  {
    ScratchPool<BoxCollider*>::Lease leaving(leavingParts_);
    leaving->reserve(kReservedLeavingParts);
  }
  // Bounds of moving things are refreshed by Bullet, those of scenery when it is moved.
  world_->setForceUpdateAllAabbs(false);
}

// The engine frees its systems after its objects, whose colliders have left by then; anything
// still here is let go so that it does not point to a world that is gone.
PhysicsWorld::~PhysicsWorld() {
  while (!capsules_.empty())
    removeCapsule(*capsules_.back());
  while (!bodies_.empty())
    removeBody(*bodies_.back());
  while (!looseBoxes_.empty())
    removeBox(*looseBoxes_.back());
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  // Bodies that fall take the world's gravity; the others keep none.
  world_->setGravity(bullet::toBullet(gravity));
}

// ---- membership -------------------------------------------------------------------------------

void PhysicsWorld::enlist(Collider& collider) {
  follower_.membershipChanged();
  collider.world_ = this;
  if (collider.id_ == 0)
    collider.id_ = nextColliderId_++;
}

void PhysicsWorld::delist(Collider& collider) {
  follower_.membershipChanged();
  reporter_.forget(collider);
  collider.world_ = nullptr;
}

void PhysicsWorld::addBox(BoxCollider& box) {
  if (box.inWorld())
    return;
  enlist(box);
  place(box);
}

void PhysicsWorld::removeBox(BoxCollider& box) {
  if (!box.inWorld())
    return;
  unplace(box);
  follower_.forget(box);
  delist(box);
}

Rigidbody* PhysicsWorld::ownerBodyOf(const BoxCollider& box) {
  for (const Node* n = &box.node(); n; n = n->parent())
    if (Rigidbody* body = n->object().getComponent<Rigidbody>(); body && body->inWorld())
      return body;
  return nullptr;
}

// A solid box becomes a part of the body it belongs to; a trigger, or a box without a body,
// gets a collision object of its own.
void PhysicsWorld::place(BoxCollider& box) {
  Rigidbody* owner = ownerBodyOf(box);
  if (!box.isTrigger() && owner)
    owner->attach(box);
  else
    insertLoose(box);
}

void PhysicsWorld::unplace(BoxCollider& box) {
  if (Rigidbody* body = box.body())
    body->detach(box);
  else
    removeLoose(box);
}

// The box's object was re-parented, or a body came or went above it: it follows the body it
// belongs to now. Its identity stays, so contacts under way go on.
void PhysicsWorld::reseat(BoxCollider& box) {
  Rigidbody* owner = ownerBodyOf(box);
  const bool placed = box.isTrigger() ? box.carrier() == owner : box.body() == owner;
  if (placed)
    return;
  unplace(box);
  place(box);
}

void PhysicsWorld::reseatBoxesBelow(Node& node) {
  for (const auto& component : node.object().components())
    if (auto* box = dynamic_cast<BoxCollider*>(component.get()); box && box->inWorld())
      reseat(*box);
  for (Node* child : node.children())
    reseatBoxesBelow(*child);
}

void PhysicsWorld::insertLoose(BoxCollider& box) {
  btCollisionObject& object = box.looseObject();
  Rigidbody* carrier = ownerBodyOf(box);
  box.setCarrier(carrier);
  const bool carried = carrier != nullptr;
  const int group = !box.isTrigger() ? kScenery : carried ? kCarriedTrigger : kSceneryTrigger;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (box.isTrigger())
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // Scenery sleeps (Bullet leaves its bounds alone until it is moved); a trigger carried by a
  // body stays awake so that it meets sleeping scenery.
  object.forceActivationState(carried ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  box.followNode();
  world_->addCollisionObject(&object, group, maskOf(group));
  wakeSleepersAround(object);
  looseBoxes_.push_back(&box);
  ++changes_;
}

void PhysicsWorld::removeLoose(BoxCollider& box) {
  btCollisionObject& object = box.looseObject();
  forgetStaleBounds(object);
  wakeSleepersAround(object);
  world_->removeCollisionObject(&object);
  box.setCarrier(nullptr);
  std::erase(looseBoxes_, &box);
}

void PhysicsWorld::addBody(Rigidbody& body) {
  if (body.inWorld())
    return;
  follower_.membershipChanged();
  body.enterWorld(*this);
  bodies_.push_back(&body);
  dynamicBodiesListed_ = false;
  // Boxes already in the world on its object and below it become its parts; triggers there
  // are now carried by it.
  reseatBoxesBelow(body.node());
}

void PhysicsWorld::removeBody(Rigidbody& body) {
  if (!body.inWorld())
    return;
  // Leased, not copied: a body of many parts taken out and back allocates nothing.
  ScratchPool<BoxCollider*>::Lease partsLease(leavingParts_);
  std::vector<BoxCollider*>& parts = *partsLease;
  parts.assign(body.parts().begin(), body.parts().end());
  follower_.membershipChanged();
  follower_.forget(body);
  body.leaveWorld();
  std::erase(bodies_, &body);
  dynamicBodiesListed_ = false;
  // Its boxes go to a body above it, if any, or stay in the world as scenery where they are.
  for (BoxCollider* box : parts)
    place(*box);
  reseatBoxesBelow(body.node());
}

void PhysicsWorld::addCapsule(CharacterController& capsule) {
  if (capsule.inWorld())
    return;
  enlist(capsule);
  capsule.followNode();
  world_->addCollisionObject(&capsule.bulletObject(), kCapsule, maskOf(kCapsule));
  ++changes_;
  capsules_.push_back(&capsule);
}

void PhysicsWorld::removeCapsule(CharacterController& capsule) {
  if (!capsule.inWorld())
    return;
  forgetStaleBounds(capsule.bulletObject());
  wakeSleepersAround(capsule.bulletObject());
  world_->removeCollisionObject(&capsule.bulletObject());
  std::erase(capsules_, &capsule);
  follower_.forget(capsule);
  delist(capsule);
}

void PhysicsWorld::insertBody(Rigidbody& body) {
  btRigidBody& rigid = body.bullet();
  if (rigid.getBroadphaseHandle())
    return;
  const int group = body.isKinematic() ? kKinematic : kDynamic;
  world_->addRigidBody(&rigid, group, maskOf(group));
  dynamicBodiesListed_ = false;
  ++changes_;
}

void PhysicsWorld::extractBody(Rigidbody& body) {
  btRigidBody& rigid = body.bullet();
  if (rigid.getBroadphaseHandle()) {
    forgetStaleBounds(rigid);
    world_->removeRigidBody(&rigid);
    dynamicBodiesListed_ = false;
    // After the removal, so that the body does not wake itself.
    wakeSleepersAround(rigid);
  }
}

void PhysicsWorld::boundsMoved(btCollisionObject& object) {
  ++changes_;
  if (!object.getBroadphaseHandle() || hasStaleBounds(object))
    return;
  object.setUserIndex2(kBoundsStale);
  staleBounds_.push_back(&object);
}

// Re-files each stale object in the broadphase for a query to meet.
void PhysicsWorld::refreshStaleBounds() {
  for (btCollisionObject* object : staleBounds_) {
    object->setUserIndex2(kBoundsFresh);
    refile(*object);
  }
  staleBounds_.clear();
}

// Only those a query limited to these layers can meet; the others stay stale, in their order.
void PhysicsWorld::refreshStaleBounds(uint32_t layerMask) {
  std::size_t kept = 0;
  for (btCollisionObject* object : staleBounds_) {
    if (onLayers(*object, layerMask)) {
      object->setUserIndex2(kBoundsFresh);
      refile(*object);
    } else {
      staleBounds_[kept++] = object;
    }
  }
  staleBounds_.resize(kept);
}

// Bullet's step refreshes the bounds of every awake object before it looks for contacts;
// only sleeping ones (scenery) would be missed, so only theirs are refreshed here.
void PhysicsWorld::leaveStaleBoundsToStep() {
  for (btCollisionObject* object : staleBounds_) {
    object->setUserIndex2(kBoundsFresh);
    if (!object->isActive())
      refile(*object);
  }
  staleBounds_.clear();
}

// Files the object in the broadphase where it is now (a pair search around it, unless its
// bounds still lie within those it was filed with). Bullet looks at no pair of two sleeping
// things, so sleeping scenery put somewhere new (or resized) wakes the sleeping bodies around
// where it was and where it is now: what they rest on or stand in may have changed.
void PhysicsWorld::refile(btCollisionObject& object) {
  if (object.isActive() || dynamicBodies().empty()) {
    world_->updateSingleAabb(&object);
    return;
  }
  const btBroadphaseProxy& filed = *object.getBroadphaseHandle();
  btVector3 min = filed.m_aabbMin;
  btVector3 max = filed.m_aabbMax;
  world_->updateSingleAabb(&object);
  min.setMin(filed.m_aabbMin);
  max.setMax(filed.m_aabbMax);
  wakeSleepersWithin(min, max);
}

// A collision object comes or goes: the sleeping bodies around where it was filed, and where
// it is now, wake.
void PhysicsWorld::wakeSleepersAround(const btCollisionObject& object) {
  if (dynamicBodies().empty())
    return;
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  if (const btBroadphaseProxy* filed = object.getBroadphaseHandle()) {
    min.setMin(filed->m_aabbMin);
    max.setMax(filed->m_aabbMax);
  }
  wakeSleepersWithin(min, max);
}

// Wakes each sleeping dynamic body that lies within a contact's reach of the box from min to
// max (filed bounds hold that reach already: a body resting on scenery is met either way).
void PhysicsWorld::wakeSleepersWithin(const btVector3& min, const btVector3& max) {
  const btVector3 reach(kContactReach, kContactReach, kContactReach);
  for (Rigidbody* body : dynamicBodies()) {
    const btRigidBody& rigid = body->bullet();
    if (rigid.isActive())
      continue;
    btVector3 bodyMin, bodyMax;
    rigid.getCollisionShape()->getAabb(rigid.getWorldTransform(), bodyMin, bodyMax);
    if (TestAabbAgainstAabb2(bodyMin - reach, bodyMax + reach, min, max))
      body->wake();
  }
}

const std::vector<Rigidbody*>& PhysicsWorld::dynamicBodies() {
  if (!dynamicBodiesListed_) {
    dynamicBodies_.clear();
    // As much room as the bodies' list: bodies turning dynamic in play (a broken body's pieces)
    // are listed without the list growing.
    if (dynamicBodies_.capacity() < bodies_.size())
      dynamicBodies_.reserve(bodies_.capacity());
    for (Rigidbody* body : bodies_)
      if (!body->isKinematic() && body->bullet().getBroadphaseHandle())
        dynamicBodies_.push_back(body);
    dynamicBodiesListed_ = true;
  }
  return dynamicBodies_;
}

void PhysicsWorld::forgetStaleBounds(btCollisionObject& object) {
  if (!hasStaleBounds(object))
    return;
  object.setUserIndex2(kBoundsFresh);
  std::erase(staleBounds_, &object);
}

void PhysicsWorld::dropContacts(btCollisionObject& object) {
  ++changes_;
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject& object, int childIndex) {
  switch (object.getUserIndex()) {
    case kColliderObject:
      return static_cast<Collider*>(object.getUserPointer());
    case kBodyObject:
      return static_cast<Rigidbody*>(object.getUserPointer())->part(childIndex);
    default:
      return nullptr;
  }
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(float stepSeconds) {
  follower_.followAll();
  leaveStaleBoundsToStep();
  // One step of exactly this length: no sub-stepping, no interpolation, no leftover time.
  if (bulletStepProbe_)
    bulletStepProbe_(true);
  world_->stepSimulation(stepSeconds, 0);
  if (bulletStepProbe_)
    bulletStepProbe_(false);
  for (Rigidbody* body : dynamicBodies())
    if (body->writeToNode())
      ++changes_;
  reporter_.reportStep(*dispatcher_);
}

void PhysicsWorld::prepareQueries() {
  if (querySyncProbe_ != nullptr)
    querySyncProbe_(true);
  follower_.followAll();
  refreshStaleBounds();
  if (querySyncProbe_ != nullptr)
    querySyncProbe_(false);
}

void PhysicsWorld::prepareQueries(uint32_t layerMask) {
  if (layerMask == kAllLayers) {
    prepareQueries();
    return;
  }
  if (querySyncProbe_ != nullptr)
    querySyncProbe_(true);
  follower_.followLayers(layerMask);
  refreshStaleBounds(layerMask);
  if (querySyncProbe_ != nullptr)
    querySyncProbe_(false);
}

void PhysicsWorld::reportControllerHits(CharacterController& capsule,
                                        std::span<const ControllerHit> hits) {
  reporter_.reportControllerHits(capsule, hits);
}

btCollisionWorld& PhysicsWorld::collisionWorld() {
  return *world_;
}

const SceneObject* PhysicsWorld::objectAt(const btCollisionObject& object) const {
  return objectOf(object);
}

BoxWorld& boxWorldOf(Engine& engine) {
  return engine.system<PhysicsWorld>();
}

BodyWorld& bodyWorldOf(Engine& engine) {
  return engine.system<PhysicsWorld>();
}

CapsuleWorld& capsuleWorldOf(Engine& engine) {
  return engine.system<PhysicsWorld>();
}

// ---- queries ----------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, bool hitTriggers,
                                                uint32_t layerMask) {
  const glm::vec3 unit = math::normalize(direction);
  if (unit == glm::vec3(0.0f) || !(maxDistance > 0.0f) || layerMask == 0)
    return std::nullopt;
  prepareQueries(layerMask);
  const float reach = std::min(maxDistance, kMaxRayDistance);
  const btVector3 from = bullet::toBullet(origin);
  const btVector3 to = bullet::toBullet(origin + unit * reach);
  RayCallback callback(from, to, hitTriggers, layerMask);
  world_->rayTest(from, to, callback);
  return hitOf(callback, reach);
}

std::optional<RaycastHit> PhysicsWorld::raycastAgainst(const Collider& collider,
                                                       const glm::vec3& origin,
                                                       const glm::vec3& direction,
                                                       float maxDistance, uint32_t layerMask) {
  const glm::vec3 unit = math::normalize(direction);
  if (unit == glm::vec3(0.0f) || !(maxDistance > 0.0f) || layerMask == 0)
    return std::nullopt;
  prepareQueries();
  if (!collider.inWorld())
    return std::nullopt;
  const float reach = std::min(maxDistance, kMaxRayDistance);
  const btVector3 from = bullet::toBullet(origin);
  const btVector3 to = bullet::toBullet(origin + unit * reach);
  RayCallback callback(from, to, false, layerMask);
  // As Bullet's world ray test tests each object it passes, so that the hit is the same to the
  // bit as the world's ray would report it.
  auto& object = const_cast<btCollisionObject&>(collider.collisionObject());
  if (!callback.needsCollision(object.getBroadphaseHandle()))
    return std::nullopt;
  btTransform fromPlace;
  fromPlace.setIdentity();
  fromPlace.setOrigin(from);
  btTransform toPlace;
  toPlace.setIdentity();
  toPlace.setOrigin(to);
  btCollisionWorld::rayTestSingle(fromPlace, toPlace, &object, object.getCollisionShape(),
                                  object.getWorldTransform(), callback);
  return hitOf(callback, reach);
}

}  // namespace orbek
