/*
 * Enters the concrete physics classes in ComponentRegistry, each under a string key; Collider,
 * their abstract base, gets no entry of its own.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"

namespace orbek {

void registerPhysicsComponents() {
  ComponentRegistry::add<BoxCollider>("BoxCollider");
  ComponentRegistry::add<Rigidbody>("Rigidbody");
  ComponentRegistry::add<CharacterController>("CharacterController");
}

}  // namespace orbek
