#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Collision.h"
#include "platform/physics/ControllerHit.h"

class btCollisionDispatcher;
class btCollisionObject;

namespace orbek {

class CharacterController;
class Collider;

// Tells the objects of the physics world what began between their colliders: after each step
// "on trigger entry" (on the trigger's and the entering object's components) and "on
// collision" (on both objects' components), in the order of the colliders' identities; after
// each capsule move, its controller hits. Which pairs are anybody's business is told in the
// physics world's comment. A pair goes on touching up to a slightly larger gap than it takes
// to begin, and a pair of two resting colliders stays as it was.
// Reports go to every component of the receiving object that is not destroyed, switched on or
// not. Handlers may switch colliders off, destroy objects, move the capsule (which reports
// more) or add reports: a report whose colliders left the world by the time it is due is
// dropped.
class ContactReporter {
 public:
  // The collider of a collision object (for a body: of its child shape), or nullptr.
  using ColliderLookup = Collider* (*)(const btCollisionObject& object, int childIndex);

  // The gap up to which a solid pair touching goes on touching: also how far a contact reaches.
  static constexpr float kContactStay = 0.02f;

  explicit ContactReporter(ColliderLookup colliderOf);
  ~ContactReporter();

  // Reports what began in the step just taken, from the contact points Bullet found.
  void reportStep(btCollisionDispatcher& dispatcher);
  // Tells the capsule's object about the colliders it touched in one move.
  void reportControllerHits(CharacterController& capsule, std::span<const ControllerHit> hits);
  // The collider leaves the world: its pairs end unreported, reports due to or about it are
  // dropped.
  void forget(const Collider& collider);

 private:
  struct Sample;
  struct Report;
  struct Touch {
    uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
  };

  void collectSamples(btCollisionDispatcher& dispatcher);
  void findBeginnings();
  void queueBeginning(bool trigger, std::size_t first, std::size_t last, float threshold);
  void deliverReports(std::size_t from);
  void deliver(std::size_t index);

  ColliderLookup colliderOf_;
  // Collider pairs touching after the last step (by pair key, ascending), and the scratch of
  // the step being evaluated; buffers are reused so steady steps allocate nothing.
  std::vector<Touch> touching_;
  std::vector<Touch> nowTouching_;
  std::vector<Sample> samples_;
  std::vector<Report> reports_;
  std::size_t deliveryDepth_ = 0;
};

}  // namespace orbek
