#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace orbek {

class Engine;
class SceneObject;

// The placement of a scene object: local position, rotation and scale relative to its
// parent, and the world placement derived from the chain of parents. World values are
// computed on demand from the parents, so moving a parent moves its children at once; a node
// keeps its last world matrix, rotation and scale until any node is moved or re-parented,
// since a frame reads the same placements many times between two moves.
class Node {
 public:
  explicit Node(SceneObject& owner) : owner_(owner) {}
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  SceneObject& object() const { return owner_; }

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    if (p != localPosition_) {
      localPosition_ = p;
      markMoved();
    }
  }
  void setLocalRotation(const glm::quat& r) {
    if (r != localRotation_) {
      localRotation_ = r;
      markMoved();
    }
  }
  void setLocalScale(const glm::vec3& s) {
    if (s != localScale_) {
      localScale_ = s;
      markMoved();
    }
  }
  // Local rotation as Euler angles in degrees (see platform/core/Maths.h conventions).
  void setLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;

  glm::vec3 position() const;
  glm::quat rotation() const;
  // The world scale ignoring rotation shear: the product of the scales up the chain.
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }

  glm::vec3 forward() const;
  glm::vec3 up() const;
  glm::vec3 right() const;

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const;
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

  Node* parent() const { return parent_; }
  // Re-parents this node (nullptr: to the scene root). With keepWorld the world placement
  // stays as it was; without it the local values stay and the world placement follows the
  // new parent. Refuses (returns false) a parent that is this node or one of its children,
  // and any move of a destroyed object or under one.
  bool setParent(Node* newParent, bool keepWorld = true);
  const std::vector<Node*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // A descendant by relative path "a/b/c" of child names; nullptr when absent.
  Node* find(std::string_view path) const;
  bool isChildOf(const Node& ancestor) const;
  Node& root();

  // Nodes whose local placement or parent changed since the physics last brought its colliders
  // up to date are listed once each (their children moved with them). This hands the listed
  // nodes of `engine`'s objects over to `taken` and unlists them; other engines' stay listed.
  static void takeMoved(const Engine& engine, std::vector<Node*>& taken);
  static bool anyMoved() { return !moved_.empty(); }
  bool listedAsMoved() const { return movedSlot_ != kNotListed; }
  // Unlists every node (a fresh start for each test).
  static void resetMoved();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  friend class SceneObject;
  friend class Engine;
  void detachFromParent();
  void markMoved() {
    ++placementChanges_;
    if (movedSlot_ == kNotListed) {
      movedSlot_ = moved_.size();
      moved_.push_back(this);
    }
  }
  static constexpr size_t kNotListed = ~size_t{0};
  // A freed node leaves a gap (nullptr) in its slot, so that freeing many is cheap.
  static inline std::vector<Node*> moved_;
  // Counts the changes of any node's local placement or parent: kept world values are good
  // while it stays at the count they were worked out at.
  static inline uint64_t placementChanges_ = 1;

  SceneObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  size_t movedSlot_ = kNotListed;  // its index in moved_
  mutable uint64_t worldMatrixAt_ = 0;
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable uint64_t worldRotationAt_ = 0;
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable uint64_t worldScaleAt_ = 0;
  mutable glm::vec3 worldScale_{1.0f};
};

}  // namespace orbek
