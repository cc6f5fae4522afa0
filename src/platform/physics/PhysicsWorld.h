#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BodyWorld.h"
#include "platform/physics/BoxWorld.h"
#include "platform/physics/CapsuleWorld.h"
#include "platform/physics/CollisionObjectKind.h"
#include "platform/physics/ContactReporter.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/NodeFollower.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/ScratchPool.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btVector3;

namespace orbek {

class BoxCollider;
class CharacterController;
class Collider;
class Engine;
class Node;
class Rigidbody;

// The engine's physics: a Bullet world holding the box colliders, rigid bodies and character
// capsules of the active objects. A body's shape is made of the solid boxes of its object and
// of the objects below it without a body of their own. Before each step, each ray cast and
// each capsule move, the colliders and bodies of nodes moved since (and of their children) are
// brought to where their nodes are now; nothing is paid for colliders whose node stayed put.
// A collider put somewhere new only has its broadphase bounds marked stale: a query refreshes
// the stale bounds before it looks, and a step leaves those of awake objects to Bullet, which
// refreshes them itself at the start of its step (what moves every step is filed once). The
// following of moved nodes is the NodeFollower's, the reports the ContactReporter's. Boxes,
// bodies and capsules see the world only through what each needs of it (BoxWorld, BodyWorld,
// CapsuleWorld).
// Each engine physics step (fixed length, 1/50 s by default) it
//   1. brings the colliders and bodies of moved nodes (all of them) to where their node is now,
//   2. steps the world once by exactly the step's length (same inputs, same poses),
//   3. writes the pose of every dynamic body back to its node,
//   4. reports what began in this step: "on trigger entry" (on the trigger's and the entering
//      object's components) and "on collision" (on both objects' components), in the order
//      of the colliders' identities.
// Who reports to whom: contacts between two pieces of scenery (boxes without a rigid body)
// are not reported, nor are those between colliders of one object or one body, nor those of
// the capsule with the objects it carries. The capsule counts as scenery for contacts: its
// touches of scenery are only its controller hits (reported by Move), a body bumping into it
// is a contact; it enters triggers like any collider. Trigger entry needs a rigid body or the
// capsule on at least one side: scenery moved into a scenery trigger does not enter it.
// A ray cast with a layer mask brings up to date only the moved colliders it can hit (on a layer
// in its mask, or a body with a part on one); the others wait for the next query that can hit
// them, or the next step.
// Sleep: a dynamic body at rest sleeps until something could move it. Bullet wakes it for a
// contact with anything awake (a kinematic body, the capsule, a moving body); scenery sleeps
// too, so the world wakes the sleeping bodies within a contact's reach of where a scenery box
// or trigger was and is when it is moved, resized, switched on or off, and of where a body or
// the capsule was when it leaves. Bodies elsewhere sleep on, whatever moves around them.
// Layers: ray casts and capsules meet only colliders whose object's layer is in their mask;
// contacts and trigger entries are not filtered by layer, except that a trigger hears nothing
// of the colliders on its excluded layers (Collider::excludeLayers).
// Reports go to the object that holds the collider (for a part of a body below the body's own
// object: to that part's object), to every component of it that is not destroyed, switched on or
// not: a component's physics callbacks work whether or not it is enabled. A report whose
// colliders left the world (switched off, destroyed) by the time it is due is dropped.
class PhysicsWorld : public EngineSystem, public BoxWorld, public BodyWorld, public CapsuleWorld {
 public:
  // What the user pointer of a Bullet collision object is.
  static constexpr int kColliderObject = collision_object::kCollider;
  static constexpr int kBodyObject = collision_object::kBody;

  // Every layer: what ray casts and the capsule meet unless told otherwise.
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void physicsStep(float stepSeconds) override;

  const glm::vec3& gravity() const override { return gravity_; }
  void setGravity(const glm::vec3& gravity);

  // The nearest collider along the ray within maxDistance whose object's layer is in
  // layerMask, or nothing. Triggers are passed through unless hitTriggers; a ray starting inside
  // a collider does not hit that one. It sees every collider where its node is now.
  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    bool hitTriggers = false, uint32_t layerMask = kAllLayers);

  // The ray against that one collider alone: the hit raycast would report were that collider
  // the nearest along the ray, to the bit, for a caller that knows nothing else can be nearer.
  // Like raycast it first brings the world up to date (the order in which moved colliders are
  // brought up to date is the order Bullet files them in, which its step's results follow).
  // Triggers are not hit.
  std::optional<RaycastHit> raycastAgainst(const Collider& collider, const glm::vec3& origin,
                                           const glm::vec3& direction, float maxDistance,
                                           uint32_t layerMask = kAllLayers);

  // Brings the colliders and bodies of the nodes moved since the last call to where the nodes
  // are now, with bounds a query can rely on (ray casts, capsule moves and steps do it
  // themselves).
  void prepareQueries() override;
  // The same for the colliders on the layers in layerMask only (a body: with a part on one);
  // those on other layers are left for later.
  void prepareQueries(uint32_t layerMask);

  // ---- for the colliders, bodies and capsules
  void addBox(BoxCollider& box) override;
  void removeBox(BoxCollider& box) override;
  void addBody(Rigidbody& body) override;
  void removeBody(Rigidbody& body) override;
  void addCapsule(CharacterController& capsule) override;
  void removeCapsule(CharacterController& capsule) override;
  // The body a box of this object belongs to: the nearest one in the world on its object or
  // above it, or nullptr.
  static Rigidbody* ownerBodyOf(const BoxCollider& box);
  // Puts a body into Bullet's world / takes it out (to change its shape or kind).
  void insertBody(Rigidbody& body) override;
  void extractBody(Rigidbody& body) override;
  // A collision object moved or changed shape outside the step: its broadphase bounds are
  // stale until the next query or step brings them up to date.
  void boundsMoved(btCollisionObject& object) override;
  // A collision object changed its shape: cached contact maths for it is dropped.
  void dropContacts(btCollisionObject& object) override;
  // Counts what could have moved something into a capsule standing still: placements, shape
  // changes, entries and steps in which bodies moved.
  uint64_t changes() const override { return changes_; }
  // Tells the capsule's object about the colliders it touched in one move.
  void reportControllerHits(CharacterController& capsule,
                            std::span<const ControllerHit> hits) override;
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  btCollisionWorld& collisionWorld() override;
  Collider* colliderAt(const btCollisionObject& object, int childIndex) const override {
    return colliderOf(object, childIndex);
  }
  const SceneObject* objectAt(const btCollisionObject& object) const override;
  // Members of the world waiting for a sync that includes their layer (for tests).
  std::size_t pendingFollowers() const { return follower_.pendingCount(); }
  // For benchmarks: told right before Bullet's step begins and right after it returns, with
  // nothing else in between, so that Bullet's own share of the step can be timed.
  using BulletStepProbe = void (*)(bool begins);
  void setBulletStepProbe(BulletStepProbe probe) { bulletStepProbe_ = probe; }
  // For benchmarks: told right before and right after a query (a ray, a capsule's move)
  // brings the world up to date with the nodes moved since the last query or step, which is
  // the engine's work, not Bullet's.
  using QuerySyncProbe = void (*)(bool begins);
  void setQuerySyncProbe(QuerySyncProbe probe) { querySyncProbe_ = probe; }
  // The collider of a Bullet collision object (for a body: of its child shape), or nullptr.
  static Collider* colliderOf(const btCollisionObject& object, int childIndex);

 private:
  void enlist(Collider& collider);
  void delist(Collider& collider);
  void insertLoose(BoxCollider& box);
  void removeLoose(BoxCollider& box);
  void place(BoxCollider& box);
  void unplace(BoxCollider& box);
  void reseat(BoxCollider& box);
  void reseatBoxesBelow(Node& node);
  void refreshStaleBounds();
  void refreshStaleBounds(uint32_t layerMask);
  void leaveStaleBoundsToStep();
  void refile(btCollisionObject& object);
  void forgetStaleBounds(btCollisionObject& object);
  void wakeSleepersAround(const btCollisionObject& object);
  void wakeSleepersWithin(const btVector3& min, const btVector3& max);
  const std::vector<Rigidbody*>& dynamicBodies();

  Engine& engine_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<BoxCollider*> looseBoxes_;
  std::vector<Rigidbody*> bodies_;
  // The parts of bodies leaving the world, kept while they are placed anew (removeBody).
  ScratchPool<BoxCollider*> leavingParts_;
  // The dynamic ones among them in Bullet's world, in the same order; listed anew after a body
  // came, went or changed kind.
  std::vector<Rigidbody*> dynamicBodies_;
  bool dynamicBodiesListed_ = true;
  std::vector<CharacterController*> capsules_;
  NodeFollower follower_;
  ContactReporter reporter_;
  // Collision objects in the world whose broadphase bounds lag behind their placement.
  std::vector<btCollisionObject*> staleBounds_;
  uint32_t nextColliderId_ = 1;
  BulletStepProbe bulletStepProbe_ = nullptr;
  QuerySyncProbe querySyncProbe_ = nullptr;
  uint64_t changes_ = 0;
};

}  // namespace orbek
