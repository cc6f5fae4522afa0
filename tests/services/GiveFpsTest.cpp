#include "services/GiveFps.h"

#include <gtest/gtest.h>

#include "platform/render/Text3D.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

// Two frames to each physics step (times a float holds exactly, so no step slips): once the
// window has run whole, a reading counts the frames of 50 steps.
TEST(GiveFps, ReadsTheFramesOfEachFiftyPhysicsSteps) {
  EngineSettings settings;
  settings.fixedStepSeconds = 1.0f / 32;
  Engine engine(settings);
  SceneObject& object = engine.createObject("Fps");
  object.setActive(false);
  auto* text = object.addComponent<Text3D>();
  auto* fps = object.addComponent<GiveFps>();
  fps->outText = text;
  fps->textOut = "Game ";
  object.setActive(true);

  const float frame = 1.0f / 64;
  for (int i = 0; i < 98; ++i)  // 49 steps
    engine.advanceFrame(frame);
  EXPECT_EQ(text->text(), "Game FPS: 0");
  engine.advanceFrame(frame);
  engine.advanceFrame(frame);               // the 50th step: the first reading
  EXPECT_EQ(text->text(), "Game FPS: 99");  // the frame of that step is not counted yet
  for (int i = 0; i < 100; ++i)
    engine.advanceFrame(frame);
  EXPECT_EQ(text->text(), "Game FPS: 100");
  EXPECT_EQ(fps->counter, 0);
}

}  // namespace
}  // namespace orbek
