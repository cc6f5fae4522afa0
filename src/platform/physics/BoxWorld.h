#pragma once

class btCollisionObject;

namespace orbek {

class BoxCollider;
class Engine;

// What a box collider needs of the physics world: to enter and leave it, and to tell it that
// its own collision object was put somewhere new. The physics world implements it.
class BoxWorld {
 public:
  virtual void addBox(BoxCollider& box) = 0;
  virtual void removeBox(BoxCollider& box) = 0;
  // The box's collision object moved: its broadphase bounds are stale.
  virtual void boundsMoved(btCollisionObject& object) = 0;

 protected:
  ~BoxWorld() = default;
};

// The physics world of `engine`, as a box sees it.
BoxWorld& boxWorldOf(Engine& engine);

}  // namespace orbek
