/*
 * Runs one frame per game mode on a fresh engine and checks where the picture ends up and whether
 * its companion object shows. Sensor mode moves the picture to the alternative position and leaves
 * the companion inactive; the other two keep the picture in place and activate it.
 */
#include "services/TranslarerImage.h"

#include <gtest/gtest.h>

#include "ModeLabelsFixture.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;

TEST(TranslarerImage, LaysThePictureOutForTheGameModeAtStart) {
  struct Case {
    Mode mode;
    glm::vec3 position;
    bool altActive;
  };
  const Case cases[] = {
      {Mode::Sensor, {4, 5, 6}, false},
      {Mode::Phone, {1, 2, 3}, true},  // the companion shows even if stored inactive
      {Mode::unknow, {1, 2, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Engine engine;
    testing::registerModeForTest(engine, c.mode);
    SceneObject& alt = engine.createObject("PhoneHint");
    alt.setActive(false);
    SceneObject& picture = engine.createObject("Picture");
    picture.node().setLocalPosition({1, 2, 3});
    auto* layout = picture.addComponent<TranslarerImage>();
    layout->AltObject = &alt;
    layout->localPos_Alt = {4, 5, 6};
    // The layout fields were set after addComponent, so they can take effect only in this frame.
    engine.advanceFrame(0.016f);
    EXPECT_EQ(picture.node().localPosition(), c.position);
    EXPECT_EQ(alt.activeSelf(), c.altActive);
  }
}

}  // namespace
}  // namespace orbek
