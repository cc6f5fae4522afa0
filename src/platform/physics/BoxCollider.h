#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

class btBoxShape;
class btCollisionObject;
class btTransform;

namespace orbek {

class BoxWorld;
class Node;
template <class T>
class TypeBuilder;

// A box in the node's space: `center` and `size` are local, so the node's scale scales it.
// A solid box on an object with a Rigidbody, or below one with no body of its own in between,
// is a part of that body's shape and moves with it (a box under a moving limb, a piece of
// a destructible object); moving it relative to the body reshapes the body. Otherwise (and
// always when it is a trigger) it has a collision object of its own that follows its node
// whenever the node, or a parent, is moved.
class BoxCollider : public Collider {
 public:
  BoxCollider();
  ~BoxCollider() override;

  const char* typeName() const override { return "BoxCollider"; }
  static void reflect(TypeBuilder<BoxCollider>& t);

  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& center);
  const glm::vec3& size() const { return size_; }
  void setSize(const glm::vec3& size);
  void setTrigger(bool trigger);

  Rigidbody* attachedRigidbody() const override;
  const btCollisionObject& collisionObject() const override;

  void onEnable() override;
  void onDisable() override;

  // ---- for the physics world and the rigid body
  btBoxShape& shape() { return *shape_; }
  // Fits the box to the given world scale of its node.
  void fitToScale(const glm::vec3& scale);
  // Placement of the box's centre relative to the node of the body it is a part of.
  btTransform poseIn(const Node& bodyNode) const;
  // The scale the box was last fitted to, and its placement in its body's shape.
  const glm::vec3& fittedScale() const { return fittedScale_; }
  const btTransform& partPose() const;
  void setPartPose(const btTransform& pose);
  // The box's own collision object; unused while it is part of a body.
  btCollisionObject& looseObject() { return *loose_; }
  // The body this box is a part of, or nullptr while it has its own collision object.
  Rigidbody* body() const { return body_; }
  // The body a trigger rides with (on its object or above it), or nullptr.
  Rigidbody* carrier() const { return carrier_; }
  void setCarrier(Rigidbody* carrier) { carrier_ = carrier; }
  void followNode() override;

 private:
  friend class Rigidbody;
  void shapeChanged();
  // The world the box is in, or nullptr while it is out of it.
  BoxWorld* world() const { return inWorld() ? boxWorld_ : nullptr; }

  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
  glm::vec3 fittedScale_{0.0f};
  // Where the own collision object was last put: its centre and orientation.
  glm::vec3 followedCentre_{0.0f};
  glm::quat followedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::unique_ptr<btBoxShape> shape_;
  std::unique_ptr<btCollisionObject> loose_;
  std::unique_ptr<btTransform> partPose_;
  Rigidbody* body_ = nullptr;
  Rigidbody* carrier_ = nullptr;
  BoxWorld* boxWorld_ = nullptr;  // its engine's, found when it is first switched on
};

}  // namespace orbek
