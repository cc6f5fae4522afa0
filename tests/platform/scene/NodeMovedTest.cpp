/*
 * Checks the list of nodes whose placement changed: which changes put a node on it, that taking
 * the list empties it, and that it is kept per engine. Both tests first take and drop what
 * creating the objects listed, so that later takes show just the changes the test makes itself.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

std::vector<Node*> takeMoved(const Engine& engine) {
  std::vector<Node*> taken;
  Node::takeMoved(engine, taken);
  return taken;
}

TEST(MovedNodes, AChangeListsTheNodeOnceAndTakingUnlistsIt) {
  Engine engine;
  Node& node = engine.createObject("Crate").node();
  Node& other = engine.createObject("Shelf").node();
  takeMoved(engine);  // whatever creation listed
  struct Case {
    const char* what;
    void (*change)(Node&, Node&);
    bool listed;
  };
  // The cases run in order on the same two nodes, so each starts from the placement the earlier
  // ones left.
  const Case cases[] = {
      {"same position", [](Node& n, Node&) { n.setLocalPosition(n.localPosition()); }, false},
      {"same rotation", [](Node& n, Node&) { n.setRotation(n.rotation()); }, false},
      {"position",
       [](Node& n, Node&) {
         n.setPosition({1.0f, 2.0f, 3.0f});
       },
       true},
      {"rotation",
       [](Node& n, Node&) {
         n.setLocalEulerAngles({0.0f, 90.0f, 0.0f});
       },
       true},
      {"scale",
       [](Node& n, Node&) {
         n.setLocalScale({2.0f, 2.0f, 2.0f});
       },
       true},
      {"parent", [](Node& n, Node& o) { n.setParent(&o); }, true},
      {"moved twice",
       [](Node& n, Node&) {
         // Two moves before one take still expect a single entry.
         n.translate({1.0f, 0.0f, 0.0f}), n.translate({1.0f, 0.0f, 0.0f});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(node, other);
    EXPECT_EQ(node.listedAsMoved(), c.listed);
    const std::vector<Node*> taken = takeMoved(engine);
    EXPECT_EQ(taken.size(), c.listed ? 1u : 0u);
    EXPECT_FALSE(node.listedAsMoved());
  }
}

TEST(MovedNodes, EachEngineTakesItsOwnAndAFreedNodeLeavesTheList) {
  Engine first;
  Engine second;
  SceneObject& a = first.createObject("A");
  SceneObject& b = second.createObject("B");
  SceneObject& gone = first.createObject("Gone");
  takeMoved(first);
  takeMoved(second);
  a.node().setPosition({1.0f, 0.0f, 0.0f});
  b.node().setPosition({1.0f, 0.0f, 0.0f});
  gone.node().setPosition({1.0f, 0.0f, 0.0f});
  // Destroyed while still listed: the take below must not hand out a pointer to the freed node.
  first.destroy(gone);
  first.advanceFrame(0.0f);  // frees it
  EXPECT_EQ(takeMoved(first), std::vector<Node*>{&a.node()});
  // Taking from the first engine must leave the second engine's node listed.
  EXPECT_TRUE(b.node().listedAsMoved());
  EXPECT_EQ(takeMoved(second), std::vector<Node*>{&b.node()});
}

}  // namespace
}  // namespace orbek
