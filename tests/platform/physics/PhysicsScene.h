/*
 * Supplies the physics tests with ready-made boxes and capsules, along with a log of the contacts
 * they report. addBox and addCapsule attach a ContactLog to what they build; the engine's
 * callbacks fill it as steps and moves run, and logOf reads it back afterwards. The objects belong
 * to the Engine passed in, so the returned references must not outlive it.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace orbek::testing {

// Writes down every physics callback its object gets.
class ContactLog : public Component {
 public:
  void onTriggerEnter(Collider& other) override { triggers.push_back(&other); }
  void onCollision(const Collision& collision) override { collisions.push_back(collision); }
  void onControllerHit(const ControllerHit& hit) override { hits.push_back(hit); }

  // Plain pointers that own nothing: use them while the colliders they point at still exist.
  std::vector<Collider*> triggers;
  std::vector<Collision> collisions;
  std::vector<ControllerHit> hits;
};

enum class Kind { Scenery, Trigger, Dynamic, Kinematic, Floating };

// A box of the given kind: scenery or a trigger without a body, or a solid box with a dynamic,
// kinematic or dynamic weightless ("floating") body. Every box keeps a ContactLog.
inline SceneObject& addBox(Engine& engine, const std::string& name, Kind kind,
                           const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
  SceneObject& object = engine.createObject(name);
  object.node().setPosition(position);
  object.addComponent<ContactLog>();
  auto* box = object.addComponent<BoxCollider>();
  box->setSize(size);
  box->setTrigger(kind == Kind::Trigger);
  // Scenery and triggers go without a Rigidbody, so tests must not ask those boxes for one.
  if (kind == Kind::Dynamic || kind == Kind::Kinematic || kind == Kind::Floating) {
    auto* body = object.addComponent<Rigidbody>();
    body->setKinematic(kind == Kind::Kinematic);
    // A kinematic body has gravity switched on too, so it falls once a test makes it dynamic.
    body->setUseGravity(kind != Kind::Floating);
  }
  return object;
}

inline SceneObject& addCapsule(Engine& engine, const glm::vec3& position, float height = 2.0f,
                               float radius = 0.5f) {
  SceneObject& object = engine.createObject("Player");
  object.setTag("Player");
  object.node().setPosition(position);
  object.addComponent<ContactLog>();
  auto* capsule = object.addComponent<CharacterController>();
  capsule->setHeight(height);
  capsule->setRadius(radius);
  return object;
}

// The log is dereferenced unchecked, so the object must have come from addBox or addCapsule.
inline ContactLog& logOf(const SceneObject& object) {
  return *object.getComponent<ContactLog>();
}

}  // namespace orbek::testing
