#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Maths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMaths.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ParentChanges.h"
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

// Separations (negative: overlap) below which a pair counts as touching. A pair keeps
// touching up to a slightly larger gap than it takes to begin, so that a box resting on the
// floor does not begin its contact again at every small bounce.
constexpr float kTriggerBegin = 0.0f;
constexpr float kTriggerStay = 0.01f;
constexpr float kContactBegin = 0.005f;
constexpr float kContactStay = 0.02f;

// How far ahead, in halves of its size along each axis, the broadphase's bounds of a moving
// collider reach the way it moves. Cross traffic moves a fifth of a car's length every step:
// with bounds two car lengths ahead of it, a car is re-filed (with a search for new pairs) once
// in some nine steps instead of every other one. Pairs only decide what the contact maths looks
// at, so no contact is lost or gained; bounds reaching further would pair the cars with pieces
// along the street, which costs Bullet's contact maths more than the re-filing saves.
constexpr btScalar kBoundsLookAhead = 4;

// Room made at the start in the step's lists, so that a street does not grow them while it is
// ridden: contact points and touching pairs, reports due in one step, nodes moved between steps.
constexpr std::size_t kReservedContacts = 512;
constexpr std::size_t kReservedReports = 64;
constexpr std::size_t kReservedMovedNodes = 512;
// Boxes of a body leaving the world (a wreck taken back to its slot), placed anew.
constexpr std::size_t kReservedLeavingParts = 64;
// Moved nodes whose physics below is remembered; beyond this (scene after scene of new nodes)
// the memory starts afresh.
constexpr std::size_t kMaxRememberedSubtrees = 4096;

// Bullet leaves the second user index of a collision object to us: it tells whether the
// object is listed among those whose bounds are stale, so that each is listed once.
constexpr int kBoundsFresh = -1;
constexpr int kBoundsStale = 1;

bool hasStaleBounds(const btCollisionObject& object) {
  return object.getUserIndex2() == kBoundsStale;
}

// Rays longer than this are cut to it (an endless ray has no end point for Bullet).
constexpr float kMaxRayDistance = 1e5f;

uint64_t pairKey(const Collider& a, const Collider& b) {
  return (static_cast<uint64_t>(a.colliderId()) << 32) | b.colliderId();
}

bool keyHas(uint64_t key, uint32_t id) {
  return static_cast<uint32_t>(key >> 32) == id || static_cast<uint32_t>(key) == id;
}

// Whether a contact of these two is anybody's business (see the class comment).
bool mayReport(const Collider& a, const Collider& b) {
  if (&a == &b || !a.touchable() || !b.touchable() || &a.object() == &b.object())
    return false;
  if ((a.isCapsule() && b.belongsTo(a.object())) || (b.isCapsule() && a.belongsTo(b.object())))
    return false;
  const Rigidbody* bodyA = a.attachedRigidbody();
  const Rigidbody* bodyB = b.attachedRigidbody();
  if (bodyA && bodyA == bodyB)
    return false;
  if (a.excludesEntry(b) || b.excludesEntry(a))
    return false;
  return a.isTrigger() || b.isTrigger() || bodyA || bodyB;
}

// The scene object a Bullet object stands for: a body's, or a loose collider's.
const SceneObject* objectOf(const btCollisionObject& object) {
  if (object.getUserIndex() == PhysicsWorld::kBodyObject)
    return &static_cast<const Rigidbody*>(object.getUserPointer())->object();
  const Collider* collider = PhysicsWorld::colliderOf(object, -1);
  return collider ? &collider->object() : nullptr;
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
// triggers it carries. A rider's bones and the gesture areas around them sit inside the capsule
// all the time, and working out how deep a box lies in a capsule is the dearest contact there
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
  // tested: a ray for the walls crosses a street full of other things.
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

// One contact point of a collider pair found in the step, `a` being the collider with the
// lower identity.
struct PhysicsWorld::Sample {
  uint64_t key = 0;
  uint32_t order = 0;  // the order Bullet listed it in: ties of the sort are settled alike
  Collider* a = nullptr;
  Collider* b = nullptr;
  glm::vec3 pointOnA{0.0f};
  glm::vec3 pointOnB{0.0f};
  glm::vec3 normalOnB{0.0f};  // out of b, towards a
  float separation = 0.0f;
};

// A callback due: the receiver's object is told about `other`.
struct PhysicsWorld::Report {
  enum class Kind { Trigger, Collision, ControllerHit };
  Kind kind = Kind::Trigger;
  Collider* receiver = nullptr;  // cleared when it leaves the world, or once delivered
  Collider* other = nullptr;     // cleared when it leaves the world
  Collision collision;
  ControllerHit hit;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
  world_->setGravity(bullet::toBullet(gravity_));
  dispatcher_->setNearCallback(&nearCallback);
  static_cast<btDbvtBroadphase&>(*broadphase_).m_prediction = kBoundsLookAhead;
  // The step's lists are kept from step to step; room for a busy street is made once here.
  samples_.reserve(kReservedContacts);
  touching_.reserve(kReservedContacts);
  subtrees_.reserve(kMaxRememberedSubtrees);
  nowTouching_.reserve(kReservedContacts);
  reports_.reserve(kReservedReports);
  movedNodes_.reserve(kReservedMovedNodes);
  staleBounds_.reserve(kReservedMovedNodes);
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
  membershipChanged();
  collider.world_ = this;
  if (collider.id_ == 0)
    collider.id_ = nextColliderId_++;
}

void PhysicsWorld::delist(Collider& collider) {
  membershipChanged();
  const uint32_t id = collider.id_;
  std::erase_if(touching_, [id](const Touch& touch) { return keyHas(touch.key, id); });
  for (Report& report : reports_)
    if (report.receiver == &collider || report.other == &collider)
      report.receiver = report.other = nullptr;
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
  membershipChanged();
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
  // Leased, not copied: a helicopter's wreck taken back to its slot allocates nothing.
  ScratchPool<BoxCollider*>::Lease partsLease(leavingParts_);
  std::vector<BoxCollider*>& parts = *partsLease;
  parts.assign(body.parts().begin(), body.parts().end());
  membershipChanged();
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
  const btVector3 reach(kContactStay, kContactStay, kContactStay);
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
    // As much room as the bodies' list: bodies turning dynamic in play (a wreck's pieces)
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
  followMovedNodes();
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
  collectSamples();
  findBeginnings();
}

void PhysicsWorld::prepareQueries() {
  if (querySyncProbe_ != nullptr)
    querySyncProbe_(true);
  followMovedNodes();
  refreshStaleBounds();
  if (querySyncProbe_ != nullptr)
    querySyncProbe_(false);
}

// Only the nodes listed as moved are looked at, with their children (which moved with them).
// Boxes change body only by re-parenting (a body coming or going re-seats the boxes below it
// itself): while no node changed parent, each box stays with the body it has.
void PhysicsWorld::followMovedNodes() {
  if (!Node::anyMoved())
    return;
  movedNodes_.clear();
  Node::takeMoved(engine_, movedNodes_);
  reseating_ = ParentChanges::count() != parentChangesSeen_;
  for (Node* node : movedNodes_)
    followSubtree(*node);
  parentChangesSeen_ = ParentChanges::count();
  movedNodes_.clear();
}

void PhysicsWorld::followSubtree(Node& node) {
  for (const Follower& follower : physicsBelow(node)) {
    if (follower.box)
      followBox(*follower.box);
    else if (follower.body)
      follower.body->followNode();
    else
      follower.capsule->followNode();
  }
}

std::span<const PhysicsWorld::Follower> PhysicsWorld::physicsBelow(Node& node) {
  // Fibonacci hashing of the address: the top bits of the product pick the slot.
  constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ull;
  constexpr int kSlotBits = std::countr_zero(kRecentSubtrees);
  const auto address = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(&node));
  RecentSubtree& recent = recentSubtrees_[(address * kGoldenRatio) >> (64 - kSlotBits)];
  const uint64_t parentChanges = ParentChanges::count();
  if (recent.node != &node || recent.memberships != memberships_ ||
      recent.parentChanges != parentChanges) {
    const Subtree& subtree = subtreeOf(node);
    recent.node = &node;
    recent.memberships = memberships_;
    recent.parentChanges = parentChanges;
    recent.alone = subtree.physics.size() == 1;
    recent.only = recent.alone ? subtree.physics.front() : Follower{};
    recent.subtree = &subtree;
  }
  if (recent.alone)
    return {&recent.only, 1};
  return recent.subtree->physics;
}

// The physics below the node as it is now, remembered while no node changes parent and
// nothing enters or leaves the world.
const PhysicsWorld::Subtree& PhysicsWorld::subtreeOf(Node& node) {
  if (subtrees_.size() >= kMaxRememberedSubtrees && !subtrees_.contains(&node)) {
    subtrees_.clear();
    recentSubtrees_.fill({});
  }
  auto found = subtrees_.find(&node);
  if (found == subtrees_.end())
    found = subtrees_.try_emplace(&node, &subtreeMemory_).first;
  Subtree& subtree = found->second;
  const uint64_t parentChanges = ParentChanges::count();
  if (subtree.memberships != memberships_ || subtree.parentChanges != parentChanges) {
    subtree.physics.clear();
    listPhysicsBelow(node, subtree.physics);
    subtree.memberships = memberships_;
    subtree.parentChanges = parentChanges;
  }
  return subtree;
}

// The physics classes have no subclasses, so an exact type test finds them; it costs a
// fraction of a dynamic_cast, and most components of a moved street are something else.
void PhysicsWorld::listPhysicsBelow(Node& node, std::pmr::vector<Follower>& list) {
  for (const auto& component : node.object().components()) {
    Component* c = component.get();
    const std::type_info& type = typeid(*c);
    if (type == typeid(BoxCollider)) {
      if (auto* box = static_cast<BoxCollider*>(c); box->inWorld())
        list.push_back({.box = box});
    } else if (type == typeid(Rigidbody)) {
      if (auto* body = static_cast<Rigidbody*>(c); body->inWorld())
        list.push_back({.body = body});
    } else if (type == typeid(CharacterController)) {
      if (auto* capsule = static_cast<CharacterController*>(c); capsule->inWorld())
        list.push_back({.capsule = capsule});
    }
  }
  for (Node* child : node.children())
    listPhysicsBelow(*child, list);
}

void PhysicsWorld::followBox(BoxCollider& box) {
  if (reseating_)
    reseat(box);  // re-parenting may have taken it to another body, or away from one
  if (Rigidbody* body = box.body())
    body->updatePart(box);
  else
    box.followNode();
}

void PhysicsWorld::collectSamples() {
  samples_.clear();
  uint32_t order = 0;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(m);
    // Bullet leaves the contacts of two resting things as they were: so do we (findBeginnings
    // keeps their pairs).
    if (!manifold.getBody0()->isActive() && !manifold.getBody1()->isActive())
      continue;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      if (point.getDistance() >= kContactStay)
        continue;
      Sample sample;
      sample.a = colliderOf(*manifold.getBody0(), point.m_index0);
      sample.b = colliderOf(*manifold.getBody1(), point.m_index1);
      if (!sample.a || !sample.b || sample.a == sample.b)
        continue;
      sample.order = order++;
      sample.pointOnA = bullet::toGlm(point.getPositionWorldOnA());
      sample.pointOnB = bullet::toGlm(point.getPositionWorldOnB());
      sample.normalOnB = bullet::toGlm(point.m_normalWorldOnB);
      sample.separation = static_cast<float>(point.getDistance());
      if (sample.a->colliderId() > sample.b->colliderId()) {
        std::swap(sample.a, sample.b);
        std::swap(sample.pointOnA, sample.pointOnB);
        sample.normalOnB = -sample.normalOnB;
      }
      sample.key = pairKey(*sample.a, *sample.b);
      samples_.push_back(sample);
    }
  }
  std::sort(samples_.begin(), samples_.end(), [](const Sample& l, const Sample& r) {
    return l.key != r.key ? l.key < r.key : l.order < r.order;
  });
}

// Pairs of two resting colliders were not looked at this step: they stay as they were.
void PhysicsWorld::findBeginnings() {
  const std::size_t reportsBefore = reports_.size();
  nowTouching_.clear();
  auto previous = touching_.begin();
  const auto resting = [](const Touch& touch) {
    return !touch.a->collisionObject().isActive() && !touch.b->collisionObject().isActive();
  };
  const auto keepRestingBefore = [&](uint64_t key) {
    for (; previous != touching_.end() && previous->key < key; ++previous)
      if (resting(*previous))
        nowTouching_.push_back(*previous);
  };
  for (std::size_t first = 0; first < samples_.size();) {
    std::size_t last = first + 1;
    while (last < samples_.size() && samples_[last].key == samples_[first].key)
      ++last;
    const Sample& pair = samples_[first];
    keepRestingBefore(pair.key);
    const bool was = previous != touching_.end() && previous->key == pair.key;
    if (was)
      ++previous;
    if (mayReport(*pair.a, *pair.b)) {
      const bool trigger = pair.a->isTrigger() || pair.b->isTrigger();
      const float threshold =
          trigger ? (was ? kTriggerStay : kTriggerBegin) : (was ? kContactStay : kContactBegin);
      const bool touches =
          std::any_of(samples_.begin() + static_cast<std::ptrdiff_t>(first),
                      samples_.begin() + static_cast<std::ptrdiff_t>(last),
                      [threshold](const Sample& s) { return s.separation < threshold; });
      if (touches) {
        nowTouching_.push_back({pair.key, pair.a, pair.b});
        if (!was)
          queueBeginning(trigger, first, last, threshold);
      }
    }
    first = last;
  }
  for (; previous != touching_.end(); ++previous)
    if (resting(*previous))
      nowTouching_.push_back(*previous);
  touching_.swap(nowTouching_);
  deliverReports(reportsBefore);
}

void PhysicsWorld::queueBeginning(bool trigger, std::size_t first, std::size_t last,
                                  float threshold) {
  Collider* a = samples_[first].a;
  Collider* b = samples_[first].b;
  if (trigger) {
    // The trigger hears of it first, then whatever entered it.
    Collider* volume = a->isTrigger() ? a : b;
    Collider* entering = volume == a ? b : a;
    reports_.push_back({Report::Kind::Trigger, volume, entering, {}, {}});
    reports_.push_back({Report::Kind::Trigger, entering, volume, {}, {}});
    return;
  }
  Report toA{Report::Kind::Collision, a, b, {}, {}};
  Report toB{Report::Kind::Collision, b, a, {}, {}};
  for (std::size_t i = first; i < last && toA.collision.contactCount < Collision::kMaxContacts;
       ++i) {
    const Sample& s = samples_[i];
    if (s.separation >= threshold)
      continue;
    const std::size_t n = toA.collision.contactCount++;
    toA.collision.contacts[n] = {s.pointOnB, s.normalOnB, s.separation, a, b};
    toB.collision.contacts[n] = {s.pointOnA, -s.normalOnB, s.separation, b, a};
    toB.collision.contactCount = toA.collision.contactCount;
  }
  reports_.push_back(toA);
  reports_.push_back(toB);
}

void PhysicsWorld::reportControllerHits(CharacterController& capsule,
                                        std::span<const ControllerHit> hits) {
  const std::size_t from = reports_.size();
  for (const ControllerHit& hit : hits)
    reports_.push_back({Report::Kind::ControllerHit, &capsule, hit.collider, {}, hit});
  deliverReports(from);
}

// ---- callbacks --------------------------------------------------------------------------------

// Handlers may switch colliders off, destroy objects, move the capsule (which reports more)
// or add reports: every report is re-read before each call, and one whose colliders left the
// world stops there.
void PhysicsWorld::deliverReports(std::size_t from) {
  ++deliveryDepth_;
  for (std::size_t i = from; i < reports_.size(); ++i)
    deliver(i);
  --deliveryDepth_;
  if (deliveryDepth_ == 0)
    reports_.clear();
}

void PhysicsWorld::deliver(std::size_t index) {
  for (std::size_t k = 0;; ++k) {
    const Report& report = reports_[index];
    if (!report.receiver || !report.other || !report.receiver->touchable() ||
        !report.other->touchable())
      break;
    SceneObject& object = report.receiver->object();
    if (!object.activeInHierarchy() || k >= object.components().size())
      break;
    Component& component = *object.components()[k];
    if (component.destroyed())
      continue;
    Collider& other = *report.other;
    switch (report.kind) {
      case Report::Kind::Trigger:
        component.onTriggerEnter(other);
        break;
      case Report::Kind::Collision: {
        Collision collision = report.collision;
        collision.collider = &other;
        collision.object = &other.object();
        collision.rigidbody = other.attachedRigidbody();
        component.onCollision(collision);
        break;
      }
      case Report::Kind::ControllerHit: {
        ControllerHit hit = report.hit;
        hit.object = &other.object();
        hit.rigidbody = other.attachedRigidbody();
        component.onControllerHit(hit);
        break;
      }
    }
  }
  reports_[index].receiver = nullptr;  // delivered: an outer delivery passes it by
}

// ---- queries ----------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, bool hitTriggers,
                                                uint32_t layerMask) {
  const glm::vec3 unit = math::normalize(direction);
  if (unit == glm::vec3(0.0f) || !(maxDistance > 0.0f) || layerMask == 0)
    return std::nullopt;
  prepareQueries();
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
