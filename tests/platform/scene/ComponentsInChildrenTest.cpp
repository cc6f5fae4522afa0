/*
 * Builds a small tree of objects carrying labelled components and checks which labels a search
 * from a given object returns, and in what order. The fixture prepares the tree once for each
 * test; the tests then switch objects off or destroy a component and search again.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

using ::testing::ElementsAre;
using testing::HookRecorder;
using ::testing::IsEmpty;

// Root (a, b) ─┬─ Left (c) ── Deep (d)
//              └─ Right, inactive (e)
class ComponentsInChildren : public ::testing::Test {
 protected:
  ComponentsInChildren() {
    add(root, "a");
    add(root, "b");
    add(left, "c");
    add(deep, "d");
    add(right, "e");
    // Left is attached before Right, the order in which the tests expect the branches to be
    // searched.
    left.node().setParent(&root.node());
    deep.node().setParent(&left.node());
    right.node().setParent(&root.node());
    right.setActive(false);
  }
  void add(SceneObject& object, const std::string& label) {
    object.addComponent<HookRecorder>(journal, label);
  }
  static std::vector<std::string> labels(const std::vector<HookRecorder*>& found) {
    std::vector<std::string> out;
    for (HookRecorder* r : found)
      out.push_back(r->label());
    return out;
  }
  // Declared before the engine so that it is destroyed after it: the recorders are given this
  // journal to write to.
  std::vector<std::string> journal;
  Engine engine;
  SceneObject& root = engine.createObject("Root");
  SceneObject& left = engine.createObject("Left");
  SceneObject& deep = engine.createObject("Deep");
  SceneObject& right = engine.createObject("Right");
};

TEST_F(ComponentsInChildren, ThisObjectFirstThenChildrenDepthFirst) {
  EXPECT_THAT(labels(root.getComponentsInChildren<HookRecorder>()),
              ElementsAre("a", "b", "c", "d"));
  // With `true` the inactive branch is searched too, which adds "e" at the end.
  EXPECT_THAT(labels(root.getComponentsInChildren<HookRecorder>(true)),
              ElementsAre("a", "b", "c", "d", "e"));
  EXPECT_THAT(labels(left.getComponentsInChildren<HookRecorder>()), ElementsAre("c", "d"));
}

TEST_F(ComponentsInChildren, InactiveAndDestroyedOnesAreLeftOut) {
  // The rule applies to the starting object as well, not just to its children.
  EXPECT_THAT(right.getComponentsInChildren<HookRecorder>(), IsEmpty());
  EXPECT_THAT(labels(right.getComponentsInChildren<HookRecorder>(true)), ElementsAre("e"));
  left.setActive(false);
  // Deep was never switched off itself, yet "d" is gone with "c": an inactive parent hides the
  // whole branch.
  EXPECT_THAT(labels(root.getComponentsInChildren<HookRecorder>()), ElementsAre("a", "b"));
  left.setActive(true);
  // getComponent gives the first of the root's two recorders, "a". It is missing from the very
  // next search, with no frame in between.
  engine.destroy(*root.getComponent<HookRecorder>());
  EXPECT_THAT(labels(root.getComponentsInChildren<HookRecorder>()), ElementsAre("b", "c", "d"));
}

}  // namespace
}  // namespace orbek
