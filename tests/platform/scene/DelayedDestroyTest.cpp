#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

using testing::HookRecorder;

class DelayedDestroy : public ::testing::Test {
 protected:
  bool destroyedHookRan(const std::string& label) const {
    return std::count(journal.begin(), journal.end(), label + ":destroy") == 1;
  }
  // Frames of `dt` until the label's destroy hook has run; -1 when not within `maxFrames`.
  int framesUntilDestroyed(const std::string& label, float dt, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      engine.advanceFrame(dt);
      if (destroyedHookRan(label))
        return frame;
    }
    return -1;
  }
  std::vector<std::string> journal;
  Engine engine;
};

TEST_F(DelayedDestroy, AnObjectGoesWhenGameTimeReachesTheDelay) {
  struct Case {
    const char* name;
    float delay;
    float timeScale;
    float dt;
    int expectedFrame;  // 0: at once, -1: not within 100 frames
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"one second in quarter frames", 1.0f, 1.0f, 0.25f, 4},
      {"half time scale doubles the frames", 1.0f, 0.5f, 0.25f, 8},
      {"tenths that sum to a hair under one second", 1.0f, 1.0f, 0.1f, 10},
      {"a stopped clock holds it back", 1.0f, 0.0f, 0.25f, -1},
      {"zero is at once", 0.0f, 1.0f, 0.25f, 0},
      {"negative is at once", -2.0f, 1.0f, 0.25f, 0},
      {"not a number is at once", nan, 1.0f, 0.25f, 0},
  };
  for (const Case& c : cases) {
    journal.clear();
    Time::setTimeScale(c.timeScale);
    SceneObject& shot = engine.createObject(c.name);
    shot.addComponent<HookRecorder>(journal, "shot");
    engine.destroy(shot, c.delay);
    const int frame = destroyedHookRan("shot") ? 0 : framesUntilDestroyed("shot", c.dt, 100);
    EXPECT_EQ(frame, c.expectedFrame) << c.name;
    if (frame == -1)
      engine.destroy(shot);
    EXPECT_EQ(engine.delayedDestroyCount(), 0u) << c.name;
  }
  Time::setTimeScale(1.0f);
}

TEST_F(DelayedDestroy, AComponentGoesAloneAndTheObjectStays) {
  SceneObject& effect = engine.createObject("Effect");
  auto* recorder = effect.addComponent<HookRecorder>(journal, "glow");
  engine.destroy(*recorder, 0.5f);
  EXPECT_EQ(framesUntilDestroyed("glow", 0.25f, 10), 2);
  EXPECT_EQ(engine.findObject("Effect"), &effect);
  EXPECT_TRUE(effect.components().empty());
}

// Destroyed otherwise first (by hand, with its parent, or its component with the object): the
// pending entry goes with it and nothing is destroyed twice.
TEST_F(DelayedDestroy, AnEarlierDestructionWinsAndLeavesNothingPending) {
  SceneObject& parent = engine.createObject("Parent");
  SceneObject& child = engine.createObject("Child");
  child.node().setParent(&parent.node());
  child.addComponent<HookRecorder>(journal, "child");
  auto* part = parent.addComponent<HookRecorder>(journal, "parent");
  engine.destroy(child, 1.0f);
  engine.destroy(*part, 2.0f);
  engine.destroy(parent, 3.0f);
  EXPECT_EQ(engine.delayedDestroyCount(), 3u);
  engine.advanceFrame(0.25f);
  engine.destroy(parent);
  EXPECT_EQ(engine.delayedDestroyCount(), 0u);
  EXPECT_EQ(framesUntilDestroyed("never", 0.5f, 10), -1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "child:destroy"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "parent:destroy"), 1);
}

// A frame hook that destroys its own object with a delay: the object still gets the frames
// before the deadline and none after it.
class TimedFuse : public Component {
 public:
  TimedFuse(int& frames, bool& gone) : frames_(frames), gone_(gone) {}
  void onStart() override { engine().destroy(object(), 0.5f); }
  void onFrame() override { ++frames_; }
  void onDestroy() override { gone_ = true; }

 private:
  int& frames_;
  bool& gone_;
};

TEST_F(DelayedDestroy, FramesBeforeTheDeadlineStillRun) {
  int frames = 0;
  bool gone = false;
  engine.createObject("Fuse").addComponent<TimedFuse>(frames, gone);
  for (int i = 0; i < 5 && !gone; ++i)
    engine.advanceFrame(0.25f);
  EXPECT_TRUE(gone);
  EXPECT_EQ(frames, 2);  // started at 0.25 s, gone at the start of the 0.75 s frame
}

}  // namespace
}  // namespace orbek
