#pragma once

namespace orbek {

// Registers the physics components by their class names (BoxCollider, Rigidbody,
// CharacterController). Calling it again does nothing.
void registerPhysicsComponents();

}  // namespace orbek
