/*
 * Checks how a node's world placement follows from its chain of parents, and what reparenting does
 * to that placement, to cycles and to the scene's list of roots. The fixture makes two root nodes
 * and places just the intended parent; each test links them itself, with or without keeping the
 * world placement. Placements are compared with a tolerance, as they come out of floating-point
 * rotations.
 */
#include <gtest/gtest.h>

#include "platform/core/Maths.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class NodeTest : public ::testing::Test {
 protected:
  NodeTest() : parent(engine.createObject("P").node()), child(engine.createObject("C").node()) {
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalRotation(math::euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});
  }
  // Members are initialised in the order declared, so the engine has to stay above the two
  // references, whose initialisers create their objects in it.
  Engine engine;
  Node& parent;
  Node& child;
};

TEST_F(NodeTest, WorldPlacementFollowsTheParents) {
  child.setParent(&parent, false);
  child.setLocalPosition({0, 0, 1});
  // Yaw 90 turns +z to +x; scale 2 doubles the offset.
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), {1, 0, 0});
  expectNear(child.lossyScale(), {2, 2, 2});
  parent.setLocalPosition({0, 5, 0});
  expectNear(child.position(), {2, 5, 0});
  expectNear(child.inverseTransformPoint(child.position()), {0, 0, 0});
}

TEST_F(NodeTest, SetParentKeepsWorldPlacementOrLocalValues) {
  child.setLocalPosition({1, 1, 1});
  // Keeping the world placement means new local values: under a parent scale of 2 the local scale
  // has to become 0.5 for the world scale to stay 1.
  child.setParent(&parent, true);
  expectNear(child.position(), {1, 1, 1});
  expectNear(child.lossyScale(), {1, 1, 1});
  child.setParent(nullptr, true);
  expectNear(child.position(), {1, 1, 1});
  // Here the local values stay and the world placement changes: (1, 1, 1) is doubled, turned to
  // (2, 2, -2) and moved to (12, 2, -2).
  child.setParent(&parent, false);
  expectNear(child.localPosition(), {1, 1, 1});
  EXPECT_EQ(child.parent(), &parent);
  EXPECT_EQ(parent.childCount(), 1u);
}

// World placements read once are kept; whatever changes above a node afterwards, it reads
// what the chain of parents gives at that moment.
TEST_F(NodeTest, KeptWorldPlacementsFollowEveryChangeAboveTheNode) {
  Node& top = engine.createObject("Top").node();
  Node& other = engine.createObject("Other").node();
  other.setLocalPosition({-3, 1, 0});
  parent.setParent(&top, false);
  child.setParent(&parent, false);
  child.setLocalPosition({0, 0, 1});
  // The changes add up on the same four nodes, so their order matters: the child can go back to
  // the parent just because the step before made it a root.
  const struct {
    const char* name;
    void (*change)(Node& top, Node& parent, Node& child, Node& other);
  } changes[] = {
      {"the top moved",
       [](Node& t, Node&, Node&, Node&) {
         t.setLocalPosition({0, 4, 0});
       }},
      {"the top turned",
       [](Node& t, Node&, Node&, Node&) { t.setLocalRotation(math::euler(30, 0, 0)); }},
      {"the top scaled",
       [](Node& t, Node&, Node&, Node&) {
         t.setLocalScale({1, 3, 1});
       }},
      {"the parent moved",
       [](Node&, Node& p, Node&, Node&) {
         p.setLocalPosition({1, 2, 3});
       }},
      {"the child moved",
       [](Node&, Node&, Node& c, Node&) {
         c.setLocalPosition({0, 1, 0});
       }},
      {"the parent went under another node",
       [](Node&, Node& p, Node&, Node& o) { p.setParent(&o, false); }},
      {"the child became a root",
       [](Node&, Node&, Node& c, Node&) { c.setParent(nullptr, false); }},
      {"the child went back, keeping its world placement",
       [](Node&, Node& p, Node& c, Node&) { c.setParent(&p, true); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    // Read, and so kept, before the change.
    (void)child.position();
    (void)child.rotation();
    (void)child.lossyScale();
    c.change(top, parent, child, other);
    // The expected values are rebuilt from local ones up to the root, so a world placement kept
    // too long shows as a difference. Each ancestor goes on the left, as it applies after what is
    // below it.
    glm::mat4 chain = child.localMatrix();
    glm::quat turn = child.localRotation();
    glm::vec3 scale = child.localScale();
    for (Node* n = child.parent(); n; n = n->parent()) {
      chain = n->localMatrix() * chain;
      turn = n->localRotation() * turn;
      scale = n->localScale() * scale;
    }
    expectNear(child.position(), glm::vec3(chain * glm::vec4(0, 0, 0, 1)));
    // Unit quaternions with a dot product of 1 are the same rotation; the negated quaternion turns
    // alike but would give -1 and fail here.
    EXPECT_NEAR(glm::dot(child.rotation(), turn), 1.0f, 1e-5f);
    expectNear(child.lossyScale(), scale);
  }
}

TEST_F(NodeTest, RefusesCycles) {
  child.setParent(&parent);
  EXPECT_FALSE(parent.setParent(&child));
  EXPECT_FALSE(parent.setParent(&parent));
  EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(NodeTest, RootsListFollowsReparenting) {
  Scene& scene = engine.activeScene();
  EXPECT_EQ(scene.roots().size(), 2u);
  child.setParent(&parent);
  EXPECT_EQ(scene.roots().size(), 1u);
  child.setParent(nullptr);
  EXPECT_EQ(scene.roots().size(), 2u);
}

}  // namespace
}  // namespace orbek
