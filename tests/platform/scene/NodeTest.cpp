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
  child.setParent(&parent, true);
  expectNear(child.position(), {1, 1, 1});
  expectNear(child.lossyScale(), {1, 1, 1});
  child.setParent(nullptr, true);
  expectNear(child.position(), {1, 1, 1});
  child.setParent(&parent, false);
  expectNear(child.localPosition(), {1, 1, 1});
  EXPECT_EQ(child.parent(), &parent);
  EXPECT_EQ(parent.childCount(), 1u);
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
