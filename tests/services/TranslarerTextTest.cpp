/*
 * Checks, on a fresh engine per mode, that the first frame replaces a label's scene text with one
 * of two texts: the sensor wording in Sensor mode, the card wording in the other two.
 */
#include "services/TranslarerText.h"

#include <gtest/gtest.h>

#include "ModeLabelsFixture.h"
#include "platform/ui/Text.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;

TEST(TranslarerText, PicksTheTextOfTheGameModeAtStart) {
  struct Case {
    Mode mode;
    std::string shown;
  };
  const Case cases[] = {
      {Mode::Sensor, "Raise your hands"},
      {Mode::Phone, "Look at a button"},
      {Mode::unknow, "Look at a button"},  // neither mode reads like the phone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Engine engine;
    testing::registerModeForTest(engine, c.mode);
    SceneObject& label = engine.createObject("Label");
    auto* text = label.addComponent<Text>();
    // A starting text unlike both alternatives, so a component that changed nothing would fail
    // each case.
    text->setText("from the scene");
    auto* translator = label.addComponent<TranslarerText>();
    translator->AltText_Sensor = "Raise your hands";
    translator->AltText_Card = "Look at a button";
    engine.advanceFrame(0.016f);
    EXPECT_EQ(text->text(), c.shown);
  }
}

}  // namespace
}  // namespace orbek
