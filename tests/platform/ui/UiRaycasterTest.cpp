// Which graphic a ray picks when several lie in one plane: the one drawn on top.
#include "platform/ui/UiRaycaster.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace orbek {
namespace {

// Sets up canvases straight ahead on the z axis and asks for the name of the graphic that a ray
// from the origin picks.
class UiRaycasterTest : public ::testing::Test {
 protected:
  Canvas& canvasAt(const std::string& name, float z) {
    SceneObject& object = engine.createObject(name);
    object.node().setPosition({0, 0, z});
    object.node().setLocalScale(glm::vec3(0.01f));
    return *object.addComponent<Canvas>();
  }
  Image& image(const std::string& name, Node& parent) {
    SceneObject& object = engine.createObject(name);
    object.node().setParent(&parent, false);
    return *object.addComponent<Image>();
  }
  // Casts along +z through the middle of every canvas. No hit gives an empty name.
  std::string picked() {
    const auto hit = UiRaycaster::raycast(engine, Ray{{0, 0, 0}, {0, 0, 1}});
    return hit ? hit->graphic->object().name() : "";
  }
  Engine engine;
};

TEST_F(UiRaycasterTest, InOnePlaneTheLaterSiblingWins) {
  Canvas& canvas = canvasAt("Canvas", 5);
  image("Under", canvas.node());
  image("Over", canvas.node());
  // Both images have the same place and size, so the distances tie and the drawing order has to
  // decide.
  EXPECT_EQ(picked(), "Over");
}

TEST_F(UiRaycasterTest, InOnePlaneAChildWinsOverItsParentAndItsParentsEarlierSiblings) {
  Canvas& canvas = canvasAt("Canvas", 5);
  Image& first = image("First", canvas.node());
  image("Child", first.node());
  // Smaller than the others, but it still covers the centre, where the ray passes.
  image("Second", canvas.node()).setSize({10, 10});
  image("Grandchild", image("Inner", first.node()).node());
  EXPECT_EQ(picked(), "Second");  // the last drawn of the canvas
  engine.destroy(engine.findObject("Second")->getComponent<Image>()->object());
  // Drawing goes depth first: First, Child, Inner, Grandchild. With Second gone, the deepest and
  // latest one is on top, and no frame is needed for the destroyed image to drop out.
  EXPECT_EQ(picked(), "Grandchild");
}

TEST_F(UiRaycasterTest, CanvasesInOnePlaneGoByOverlayThenSortOrder) {
  Canvas& low = canvasAt("Low", 5);
  Canvas& high = canvasAt("High", 5);
  image("OnLow", low.node());
  image("OnHigh", high.node());
  // Raises the canvas that was created first above the other, which keeps its default order.
  low.setSortOrder(2);
  EXPECT_EQ(picked(), "OnLow");
  // An overlay beats the higher sort order of the other canvas.
  high.setRenderMode(CanvasRenderMode::Overlay);
  EXPECT_EQ(picked(), "OnHigh");
}

TEST_F(UiRaycasterTest, WhatCannotBeSeenCannotBeHit) {
  Canvas& canvas = canvasAt("Canvas", 5);
  Image& panel = image("Panel", canvas.node());
  CanvasGroup& group = *panel.object().addComponent<CanvasGroup>();
  // Only full transparency takes a graphic away from the ray; at 0.1 it is hit again.
  group.setAlpha(0.0f);
  EXPECT_EQ(picked(), "");
  group.setAlpha(0.1f);
  EXPECT_EQ(picked(), "Panel");
  canvas.setEnabled(false);
  EXPECT_EQ(picked(), "");
}

}  // namespace
}  // namespace orbek
