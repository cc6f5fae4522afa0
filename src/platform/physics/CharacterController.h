#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/ControllerHit.h"

class btCapsuleShape;
class btCollisionObject;

namespace orbek {

class CapsuleWorld;
template <class T>
class TypeBuilder;

// An upright character capsule: it goes where it is told with Move, sliding along whatever
// solid collider is in the way and never ending up inside one, and reports each collider it
// touched to the components of its own object (onControllerHit), once per collider and move.
// Colliders of its own object and of the objects below it travel with it and are neither in
// its way nor touched by it. Triggers do not stop it; it enters them like any collider. It
// takes part in contacts as an immovable body (dynamic bodies bounce off it) and ray casts
// hit it.
class CharacterController : public Collider {
 public:
  static constexpr std::size_t kMaxHitsPerMove = 8;

  CharacterController();
  ~CharacterController() override;

  const char* typeName() const override { return "CharacterController"; }
  static void reflect(TypeBuilder<CharacterController>& t);

  // Whole height, end caps included; a height below twice the radius makes a sphere.
  float height() const { return height_; }
  void setHeight(float height);
  float radius() const { return radius_; }
  void setRadius(float radius);
  // The capsule's centre in the node's space.
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& center);
  // The gap the capsule keeps from what it touches.
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float skinWidth);

  // The layers whose colliders stop the capsule and are touched by it (bit n: layer n); the
  // others it passes through. Every layer by default.
  uint32_t layerMask() const { return layerMask_; }
  void setLayerMask(uint32_t mask);
  bool meets(const Collider& collider) const;

  // Moves the object by `delta` (world units) with collide and slide, then reports the
  // colliders touched. Does nothing while the controller is switched off.
  void Move(const glm::vec3& delta);

  // The capsule's centre in the world.
  glm::vec3 worldCenter() const;

  Rigidbody* attachedRigidbody() const override { return nullptr; }
  const btCollisionObject& collisionObject() const override { return *object_; }

  // Scene data sets the members directly: held within the setters' limits here.
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  // ---- for the physics world
  btCollisionObject& bulletObject() { return *object_; }
  // Puts the capsule where its node is now (the game may place the object by hand).
  void followNode() override;

 private:
  struct Hits {
    std::array<ControllerHit, kMaxHitsPerMove> list{};
    std::size_t count = 0;
  };
  struct Overlap;
  struct Sweep;

  void shapeChanged();
  void fitShape();
  void placeCapsule(const glm::vec3& centre);
  glm::vec3 pushOut(glm::vec3 centre, float travelled, Hits& hits, bool& clear);
  Overlap overlapAt(const glm::vec3& centre);
  glm::vec3 slide(glm::vec3 centre, const glm::vec3& delta, Hits& hits);
  Sweep sweep(const glm::vec3& from, const glm::vec3& to) const;
  void noteHit(Hits& hits, Collider& collider, const glm::vec3& point, const glm::vec3& normal,
               float travelled);
  // The world the capsule is in, or nullptr while it is out of it.
  CapsuleWorld* world() const { return inWorld() ? capsuleWorld_ : nullptr; }

  float height_ = 2.0f;
  float radius_ = 0.5f;
  glm::vec3 center_{0.0f};
  float skinWidth_ = 0.01f;
  uint32_t layerMask_ = 0xFFFFFFFFu;
  glm::vec3 fittedScale_{0.0f};
  glm::vec3 placedCentre_{0.0f};  // where the capsule's collision object stands
  // The world's change count when the capsule last stopped clear of everything it meets.
  static constexpr uint64_t kNotClear = ~uint64_t{0};
  uint64_t clearAt_ = kNotClear;
  std::unique_ptr<btCapsuleShape> shape_;
  std::unique_ptr<btCollisionObject> object_;
  CapsuleWorld* capsuleWorld_ = nullptr;  // its engine's, found when it is first switched on
};

}  // namespace orbek
