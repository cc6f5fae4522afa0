#pragma once

namespace orbek::collision_object {

// What the user pointer of a Bullet collision object in the physics world points to.
constexpr int kCollider = 1;  // a Collider
constexpr int kBody = 2;      // a Rigidbody (its parts are compound children)

}  // namespace orbek::collision_object
