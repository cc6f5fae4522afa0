/*
 * Builds an image with a hidden text below it, lets ItemInfo gather both as elements, and then
 * drives the fade through Show, Hide and engine frames or sets its ends directly. The opacity is
 * read back from the graphics' own colours, so the checks cover the whole path from fade position
 * through curve to screen colour.
 */
#include "menu/ItemInfo.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace orbek {
namespace {

// A label of an image with a text below it, fading along a straight opacity curve.
struct Label {
  Label() {
    SceneObject& root = engine.createObject("Label");
    image = root.addComponent<Image>();
    image->setColor(Color{1, 0, 0, 1});
    SceneObject& caption = engine.createObject("Caption");
    caption.node().setParent(&root.node(), false);
    caption.setActive(false);  // hidden parts fade too
    text = caption.addComponent<Text>();
    item = root.addComponent<ItemInfo>();
    item->AlphaCurv = Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    // A quarter per frame takes the fade from 0 to 1 in four steps, and these values are exact in
    // binary, so the tests can compare them for equality.
    item->speed = 0.25f;
    item->Fill_Full();
  }
  Engine engine;
  Image* image = nullptr;
  Text* text = nullptr;
  ItemInfo* item = nullptr;
};

TEST(ItemInfo, FillFullTakesEveryGraphicBelowIt) {
  Label label;
  ASSERT_EQ(label.item->elements.size(), 2u);
  EXPECT_EQ(label.item->elements[0], label.image);
  EXPECT_EQ(label.item->elements[1], label.text);
}

TEST(ItemInfo, FadesInWhileLookedAtAndOutAfterwardsKeepingTheColour) {
  Label label;
  label.item->Show();
  std::vector<float> opacity;
  for (int i = 0; i < 6; ++i) {
    label.engine.advanceFrame(0.016f);
    opacity.push_back(label.image->color().a);
  }
  // The opacity shown lags the step by one frame and holds at full.
  EXPECT_EQ(opacity, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
  EXPECT_EQ(label.image->color().r, 1.0f);
  EXPECT_EQ(label.text->color().a, 1.0f);
  label.item->Hide();
  for (int i = 0; i < 6; ++i)
    label.engine.advanceFrame(0.016f);
  EXPECT_EQ(label.image->color().a, 0.0f);
  EXPECT_EQ(label.item->t, 0.0f);
}

TEST(ItemInfo, ZeroAndShowSetTheCurvesEnds) {
  Label label;
  // Ends of 0.2 and 0.9 tell a value read from the curve apart from a fixed 0 or 1.
  label.item->AlphaCurv = Curve::linear(0.0f, 0.2f, 1.0f, 0.9f);
  label.item->Full_Show();
  EXPECT_FLOAT_EQ(label.text->color().a, 0.9f);
  label.item->Full_Zero();
  EXPECT_FLOAT_EQ(label.image->color().a, 0.2f);
}

}  // namespace
}  // namespace orbek
