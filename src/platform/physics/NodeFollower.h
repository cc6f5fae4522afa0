#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <span>
#include <unordered_map>
#include <vector>

namespace orbek {

class BoxCollider;
class CharacterController;
class Engine;
class Node;
class Rigidbody;

// Brings the colliders, bodies and capsules in the physics world to where their nodes are now,
// paying only for the nodes moved since it last looked, with their children (which moved with
// them). What lies below a moved node is remembered while no node changes parent and nothing
// enters or leaves the world, so that a node moved again and again is not walked each time.
// A query may ask for the layers it can hit only: what lies on other layers stays pending, and
// is brought up to date by the next sync that includes its layer, or by a sync of everything
// (before each physics step).
class NodeFollower {
 public:
  // Takes a box to the body it belongs to now (after a node changed parent).
  using Reseat = std::function<void(BoxCollider&)>;

  NodeFollower(Engine& engine, Reseat reseat);

  // Everything moved, and everything left pending, stands where its node is.
  void followAll();
  // Everything moved on a layer in layerMask stands where its node is (a body: when any of its
  // parts is on one); the rest is left pending.
  void followLayers(uint32_t layerMask);

  // Something entered or left the world: what lies below moved nodes is listed anew.
  void membershipChanged() { ++memberships_; }
  // Members leaving the world are no longer followed.
  void forget(const BoxCollider& box);
  void forget(const Rigidbody& body);
  void forget(const CharacterController& capsule);

  // How many members wait for a sync that includes their layer (for tests).
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  // One member of the world below a moved node: exactly one of the three is set.
  struct Follower {
    BoxCollider* box = nullptr;
    Rigidbody* body = nullptr;
    CharacterController* capsule = nullptr;
  };
  // The members on a node and below it, in the order they are followed.
  struct Subtree {
    explicit Subtree(std::pmr::memory_resource* memory) : physics(memory) {}
    uint64_t memberships = ~uint64_t{0};
    uint64_t parentChanges = ~uint64_t{0};
    std::pmr::vector<Follower> physics;
  };
  // Nodes moved lately, one slot a node by its address, with what a sync needs of their
  // subtree: a moving object holding one collider or capsule is followed from here without a
  // search of the map or a visit to its entry.
  struct RecentSubtree {
    const Node* node = nullptr;
    uint64_t memberships = 0;
    uint64_t parentChanges = 0;
    bool alone = false;  // the subtree holds `only` and nothing else
    Follower only;
    const Subtree* subtree = nullptr;
  };

  // A member left for later, with the layers a ray must meet to hit it (a body: its parts').
  struct Pending {
    Follower follower;
    uint32_t layers = 0;
  };

  void takeMovedNodes();
  bool pendingLayersHold() const;
  void followPendingOn(uint32_t layerMask);
  void follow(const Follower& follower);
  void followBox(BoxCollider& box);
  static uint32_t layersOf(const Follower& follower);
  std::span<const Follower> physicsBelow(Node& node);
  const Subtree& subtreeOf(Node& node);
  void listPhysicsBelow(Node& node, std::pmr::vector<Follower>& list);

  Engine& engine_;
  Reseat reseat_;
  std::vector<Node*> movedNodes_;  // scratch of takeMovedNodes
  // Members below moved nodes that a sync limited to layers left out, oldest first, and the
  // layers they are on together. Their layers are good while no object's layer was set and
  // nothing entered or left the world (a body's parts are its layers) since they were listed.
  std::vector<Pending> pending_;
  uint32_t pendingLayers_ = 0;
  uint64_t pendingLayerChanges_ = 0;
  uint64_t pendingMemberships_ = 0;
  // The entries and their lists come from a pool of the follower's own, so that remembering a
  // node moved for the first time, or its list growing, rarely asks the heap during play.
  std::pmr::unsynchronized_pool_resource subtreeMemory_;
  std::pmr::unordered_map<const Node*, Subtree> subtrees_{&subtreeMemory_};
  static constexpr std::size_t kRecentSubtrees = 64;
  std::array<RecentSubtree, kRecentSubtrees> recentSubtrees_{};
  uint64_t memberships_ = 0;  // entries into and departures from the world so far
  // Re-parentings counted when the moved nodes were last followed; whether to re-seat now.
  uint64_t parentChangesSeen_ = ~uint64_t{0};
  bool reseating_ = true;
};

}  // namespace orbek
