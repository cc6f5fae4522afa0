#include "platform/physics/NodeFollower.h"

#include <algorithm>
#include <bit>
#include <typeinfo>
#include <utility>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "platform/scene/ParentChanges.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

// Room made at the start, so that a busy scene does not grow the lists while it plays: nodes
// moved between two syncs, and members left pending by syncs limited to layers.
constexpr std::size_t kReservedMovedNodes = 512;
constexpr std::size_t kReservedPending = 512;
// Moved nodes whose physics below is remembered; beyond this (scene after scene of new nodes)
// the memory starts afresh.
constexpr std::size_t kMaxRememberedSubtrees = 4096;

}  // namespace

NodeFollower::NodeFollower(Engine& engine, Reseat reseat)
    : engine_(engine), reseat_(std::move(reseat)) {
  movedNodes_.reserve(kReservedMovedNodes);
  pending_.reserve(kReservedPending);
  subtrees_.reserve(kMaxRememberedSubtrees);
}

// Boxes change body only by re-parenting (a body coming or going re-seats the boxes below it
// itself): while no node changed parent, each box stays with the body it has.
void NodeFollower::followAll() {
  if (pending_.empty() && !Node::anyMoved())
    return;
  reseating_ = ParentChanges::count() != parentChangesSeen_;
  // Indexed: following never adds to or takes from the list, but it is read afresh each time.
  for (std::size_t i = 0; i < pending_.size(); ++i)
    follow(pending_[i].follower);
  pending_.clear();
  pendingLayers_ = 0;
  takeMovedNodes();
  for (Node* node : movedNodes_)
    for (const Follower& follower : physicsBelow(*node))
      follow(follower);
  parentChangesSeen_ = ParentChanges::count();
  movedNodes_.clear();
}

// A node changed parent since the last sync: boxes below it may belong to another body now,
// which changes what they are; an object's layer was set, or something entered or left the
// world: what is left for later may lie on other layers now. Everything is followed then, as
// rarely as that happens.
void NodeFollower::followLayers(uint32_t layerMask) {
  if (ParentChanges::count() != parentChangesSeen_ || !pendingLayersHold()) {
    followAll();
    return;
  }
  reseating_ = false;
  // Rays for the same layers one after another pass by what they left before at no cost.
  if ((pendingLayers_ & layerMask) != 0)
    followPendingOn(layerMask);
  if (!Node::anyMoved())
    return;
  takeMovedNodes();
  if (pending_.empty()) {
    pendingLayerChanges_ = SceneObject::layerChanges();
    pendingMemberships_ = memberships_;
  }
  for (Node* node : movedNodes_) {
    for (const Follower& follower : physicsBelow(*node)) {
      const uint32_t layers = layersOf(follower);
      if ((layers & layerMask) != 0) {
        follow(follower);
      } else {
        pending_.push_back({follower, layers});
        pendingLayers_ |= layers;
      }
    }
  }
  movedNodes_.clear();
}

bool NodeFollower::pendingLayersHold() const {
  return pending_.empty() || (pendingLayerChanges_ == SceneObject::layerChanges() &&
                              pendingMemberships_ == memberships_);
}

void NodeFollower::followPendingOn(uint32_t layerMask) {
  std::size_t kept = 0;
  uint32_t keptLayers = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const Pending pending = pending_[i];
    if ((pending.layers & layerMask) != 0) {
      follow(pending.follower);
    } else {
      pending_[kept++] = pending;
      keptLayers |= pending.layers;
    }
  }
  pending_.resize(kept);
  pendingLayers_ = keptLayers;
}

void NodeFollower::forget(const BoxCollider& box) {
  if (!pending_.empty())
    std::erase_if(pending_, [&box](const Pending& p) { return p.follower.box == &box; });
}

void NodeFollower::forget(const Rigidbody& body) {
  if (!pending_.empty())
    std::erase_if(pending_, [&body](const Pending& p) { return p.follower.body == &body; });
}

void NodeFollower::forget(const CharacterController& capsule) {
  if (!pending_.empty())
    std::erase_if(pending_,
                  [&capsule](const Pending& p) { return p.follower.capsule == &capsule; });
}

void NodeFollower::takeMovedNodes() {
  movedNodes_.clear();
  Node::takeMoved(engine_, movedNodes_);
}

void NodeFollower::follow(const Follower& follower) {
  if (follower.box)
    followBox(*follower.box);
  else if (follower.body)
    follower.body->followNode();
  else
    follower.capsule->followNode();
}

void NodeFollower::followBox(BoxCollider& box) {
  if (reseating_)
    reseat_(box);  // re-parenting may have taken it to another body, or away from one
  if (Rigidbody* body = box.body())
    body->updatePart(box);
  else
    box.followNode();
}

// A ray stops at a body's part by the part's own layer; the body moves all its parts at once.
uint32_t NodeFollower::layersOf(const Follower& follower) {
  if (follower.box)
    return follower.box->object().layerBit();
  if (follower.capsule)
    return follower.capsule->object().layerBit();
  uint32_t layers = 0;
  for (const BoxCollider* part : follower.body->parts())
    layers |= part->object().layerBit();
  return layers;
}

std::span<const NodeFollower::Follower> NodeFollower::physicsBelow(Node& node) {
  // Fibonacci hashing of the address: the top bits of the product pick the slot.
  constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ull;
  constexpr int kSlotBits = std::countr_zero(kRecentSubtrees);
  const auto address = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(&node));
  RecentSubtree& recent = recentSubtrees_[(address * kGoldenRatio) >> (64 - kSlotBits)];
  const uint64_t parentChanges = ParentChanges::count();
  if (recent.node != &node || recent.memberships != memberships_ ||
      recent.parentChanges != parentChanges) {
    const Subtree& subtree = subtreeOf(node);
    recent.node = &node;
    recent.memberships = memberships_;
    recent.parentChanges = parentChanges;
    recent.alone = subtree.physics.size() == 1;
    recent.only = recent.alone ? subtree.physics.front() : Follower{};
    recent.subtree = &subtree;
  }
  if (recent.alone)
    return {&recent.only, 1};
  return recent.subtree->physics;
}

// The physics below the node as it is now, remembered while no node changes parent and
// nothing enters or leaves the world.
const NodeFollower::Subtree& NodeFollower::subtreeOf(Node& node) {
  if (subtrees_.size() >= kMaxRememberedSubtrees && !subtrees_.contains(&node)) {
    subtrees_.clear();
    recentSubtrees_.fill({});
  }
  auto found = subtrees_.find(&node);
  if (found == subtrees_.end())
    found = subtrees_.try_emplace(&node, &subtreeMemory_).first;
  Subtree& subtree = found->second;
  const uint64_t parentChanges = ParentChanges::count();
  if (subtree.memberships != memberships_ || subtree.parentChanges != parentChanges) {
    subtree.physics.clear();
    listPhysicsBelow(node, subtree.physics);
    subtree.memberships = memberships_;
    subtree.parentChanges = parentChanges;
  }
  return subtree;
}

// The physics classes have no subclasses, so an exact type test finds them; it costs a
// fraction of a dynamic_cast, and most components of a moved subtree are something else.
void NodeFollower::listPhysicsBelow(Node& node, std::pmr::vector<Follower>& list) {
  for (const auto& component : node.object().components()) {
    Component* c = component.get();
    const std::type_info& type = typeid(*c);
    if (type == typeid(BoxCollider)) {
      if (auto* box = static_cast<BoxCollider*>(c); box->inWorld())
        list.push_back({.box = box});
    } else if (type == typeid(Rigidbody)) {
      if (auto* body = static_cast<Rigidbody*>(c); body->inWorld())
        list.push_back({.body = body});
    } else if (type == typeid(CharacterController)) {
      if (auto* capsule = static_cast<CharacterController*>(c); capsule->inWorld())
        list.push_back({.capsule = capsule});
    }
  }
  for (Node* child : node.children())
    listPhysicsBelow(*child, list);
}

}  // namespace orbek
