/*
 * Works out world position, rotation, scale and matrices by recursing up the parents. Local
 * changes and re-parenting raise one count shared by all nodes, and a kept world value is reused
 * only while its stamp equals that count, so a change anywhere makes other nodes recompute on
 * their next read. World setters convert into the parent's space and go through the local setters,
 * which also put the node on the shared moved list that takeMoved hands out by engine.
 */
#include "platform/scene/Node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Maths.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ParentChanges.h"
#include "platform/scene/SceneObject.h"

namespace orbek {

void Node::resetClassState() {
  resetMoved();
}

Node::~Node() {
  // Blanked rather than erased, since erasing would shift the slots that other listed nodes
  // remember.
  if (movedSlot_ != kNotListed)
    moved_[movedSlot_] = nullptr;
}

void Node::resetMoved() {
  // Nodes that live on must forget their slots before the list empties, or markMoved would take
  // them as listed and never add them again.
  for (Node* node : moved_)
    if (node)
      node->movedSlot_ = kNotListed;
  moved_.clear();
}

void Node::takeMoved(const Engine& engine, std::vector<Node*>& taken) {
  // Compacts in place: `kept` never passes the entry being read. With [A, gap, B], A taken and B
  // of another engine, B moves to slot 0 and the list shrinks to 1.
  size_t kept = 0;
  for (Node* node : moved_) {
    if (!node)
      continue;
    if (&node->object().engine() == &engine) {
      node->movedSlot_ = kNotListed;
      taken.push_back(node);
    } else {
      node->movedSlot_ = kept;
      moved_[kept++] = node;
    }
  }
  moved_.resize(kept);
}

void Node::setLocalEulerAngles(const glm::vec3& degrees) {
  setLocalRotation(math::euler(degrees));
}

glm::vec3 Node::localEulerAngles() const {
  return math::eulerAngles(localRotation_);
}

glm::vec3 Node::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

glm::quat Node::rotation() const {
  // Stamps start at 0 and the count at 1, so the first read computes.
  if (worldRotationAt_ != placementChanges_) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    worldRotationAt_ = placementChanges_;
  }
  return worldRotation_;
}

glm::vec3 Node::lossyScale() const {
  if (worldScaleAt_ != placementChanges_) {
    worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    worldScaleAt_ = placementChanges_;
  }
  return worldScale_;
}

void Node::setPosition(const glm::vec3& world) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Node::setRotation(const glm::quat& world) {
  setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

void Node::setEulerAngles(const glm::vec3& degrees) {
  setRotation(math::euler(degrees));
}

glm::vec3 Node::eulerAngles() const {
  return math::eulerAngles(rotation());
}

glm::vec3 Node::forward() const {
  return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Node::up() const {
  return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Node::right() const {
  return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::mat4 Node::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m = m * glm::toMat4(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Node::localToWorld() const {
  if (worldMatrixAt_ != placementChanges_) {
    worldMatrix_ = parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
    worldMatrixAt_ = placementChanges_;
  }
  return worldMatrix_;
}

glm::mat4 Node::worldToLocal() const {
  return glm::inverse(localToWorld());
}

glm::vec3 Node::transformPoint(const glm::vec3& local) const {
  // The w of 1 lets the translation apply; transformDirection uses rotation alone, so it keeps
  // lengths.
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Node::transformDirection(const glm::vec3& local) const {
  return rotation() * local;
}

glm::vec3 Node::inverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

bool Node::isChildOf(const Node& ancestor) const {
  // Starts at the node itself, which is how setParent refuses a node as its own parent.
  for (const Node* n = this; n; n = n->parent_)
    if (n == &ancestor)
      return true;
  return false;
}

Node& Node::root() {
  Node* n = this;
  while (n->parent_)
    n = n->parent_;
  return *n;
}

void Node::detachFromParent() {
  if (!parent_)
    return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  ++placementChanges_;
}

bool Node::setParent(Node* newParent, bool keepWorld) {
  if (newParent == parent_)
    return true;
  if (newParent && newParent->isChildOf(*this))
    return false;
  // A destroyed object goes with the subtree it was destroyed in, and nothing moves under one
  // that is going: either would leave a freed parent or a child freed without its hooks.
  if (owner_.destroyed() || (newParent && newParent->object().destroyed()))
    return false;
  // Read before detaching, while the old parent still counts.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasRoot = parent_ == nullptr;
  detachFromParent();
  parent_ = newParent;
  ++placementChanges_;
  ParentChanges::note();
  if (newParent)
    newParent->children_.push_back(this);
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
    // Divides by the parent scale's size, kept at 1e-6 or more against division by zero, then
    // restores its sign, zero counting as positive. World 6 under parent -2 gives -3.
    localScale_ = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                  glm::sign(parentScale + glm::vec3(1e-12f));
  }
  // Needed even after the setters: they skip equal values, and the scale was written directly.
  markMoved();
  owner_.parentChanged(wasRoot);
  return true;
}

Node* Node::find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    // "a/b" gives "a", then "b"; an empty path returns this node. Among children of the same name
    // the first wins, without backtracking.
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (Node* c : at->children_)
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    if (!next)
      return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(at);
}

}  // namespace orbek
