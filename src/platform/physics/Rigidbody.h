#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/ForceMode.h"
#include "platform/scene/Component.h"

class btCompoundShape;
class btRigidBody;
class btTransform;

namespace orbek {

template <class T>
class TypeBuilder;
class BoxCollider;
class Collider;
class BodyWorld;

// A body moved by the physics world, shaped by the solid box colliders of its own object and of
// the objects below it that have no body of their own (its origin, and so its centre of mass,
// is its node's position).
// Dynamic: gravity, forces and contacts move it, and after every physics step it writes its
// pose back to its node (moving the node by hand teleports it). Kinematic: it follows its
// node, pushes dynamic bodies and ignores forces. Switching between the two keeps the body
// where it is, at rest.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  const char* typeName() const override { return "Rigidbody"; }
  static void reflect(TypeBuilder<Rigidbody>& t);

  float mass() const { return mass_; }
  void setMass(float mass);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool useGravity);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  // Fraction of linear / angular speed lost per second.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float angularDrag);

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& velocity);
  // Radians per second about the world axes.
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& angularVelocity);
  // A dynamic body resting for a while sleeps (stays put at no cost) until a force, a contact
  // or a change of what it rests on wakes it; this wakes it at once.
  void wake();
  // Where the body is in the physics world (its node follows after each step).
  glm::vec3 position() const;
  glm::quat rotation() const;

  // Forces act on the centre of mass; none of them moves a kinematic body or one that is
  // switched off. A continuous force acts over the next physics step.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // A torque given in the body's own axes (x right, y up, z forward of its node).
  void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `centre` with `strength` at the centre falling off linearly to
  // nothing at `radius`; a body farther than `radius` (or any body, for a radius of 0 or less)
  // is left alone. There is no upward modifier: the push points from the centre to the body's
  // centre of mass (straight up for a body exactly at the centre).
  void addExplosionForce(float strength, const glm::vec3& centre, float radius,
                         ForceMode mode = ForceMode::Force);

  // Scene data sets the members directly: held within the setters' limits here.
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  bool inWorld() const { return world_ != nullptr; }

  // ---- for the physics world and the box colliders
  btRigidBody& bullet() { return *body_; }
  // The box of the given child shape of this body.
  Collider* part(int childIndex) const;
  const std::vector<BoxCollider*>& parts() const { return parts_; }
  void attach(BoxCollider& box);
  void detach(BoxCollider& box);
  // Rebuilds the body's shape from its boxes (after a box changed).
  void rebuildShape();
  // A part's node moved or was scaled: its place in the body's shape follows.
  void updatePart(BoxCollider& box);
  // Before a step: kinematic bodies follow their node, dynamic ones are teleported when their
  // node was moved by hand.
  void followNode();
  // After a step: a dynamic body writes its pose to its node.
  // Returns whether the body had moved.
  bool writeToNode();
  void enterWorld(BodyWorld& world);
  // Leaves the world; its boxes stop being its parts (the world keeps them as scenery).
  void leaveWorld();

 private:
  void applyMassAndMode();
  void placeAtNode();

  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;

  BodyWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  // Boxes a body has room for from the start; nearly every body has one.
  static constexpr size_t kPartsMadeRoomFor = 4;
  std::vector<BoxCollider*> parts_;  // in child-shape order
  glm::vec3 builtScale_{1.0f};
  glm::vec3 writtenPosition_{0.0f};  // the pose last written to the node
  glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::unique_ptr<btTransform> sentPose_;  // the body's pose when it was last written
};

}  // namespace orbek
