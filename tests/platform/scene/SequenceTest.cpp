#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Sequence.h"

namespace orbek {
namespace {

using ::testing::ElementsAre;

class Owner : public Component {
 public:
  std::vector<std::string> steps;
  void onAfterFrame() override { steps.push_back("after"); }
};

class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() : owner(*engine.createObject("Owner").addComponent<Owner>()) {
    engine.advanceFrame(0.0f);
    owner.steps.clear();
  }
  Engine engine;
  Owner& owner;
};

Sequence frameByFrame(std::vector<std::string>& steps) {
  steps.push_back("begin");
  co_await WaitFrame{};
  steps.push_back("next frame");
  co_await WaitEndOfFrame{};
  steps.push_back("end of frame");
}

TEST_F(SequenceTest, RunsAtOnceToTheFirstWaitThenFrameByFrame) {
  owner.startSequence(frameByFrame(owner.steps));
  EXPECT_THAT(owner.steps, ElementsAre("begin"));
  engine.advanceFrame(0.0f);
  EXPECT_THAT(owner.steps, ElementsAre("begin", "next frame", "after", "end of frame"));
}

Sequence timed(std::vector<std::string>& steps, bool real) {
  if (real) {
    co_await WaitRealSeconds{1.0f};
  } else {
    co_await WaitSeconds{1.0f};
  }
  steps.push_back("done");
}

TEST_F(SequenceTest, GameTimeWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
  struct Case {
    bool real;
    int framesUntilDone;
  };
  for (const Case c : {Case{false, 8}, Case{true, 4}}) {
    std::vector<std::string> steps;
    Time::setTimeScale(0.5f);
    owner.startSequence(timed(steps, c.real));
    int frames = 0;
    while (steps.empty() && frames < 100) {
      engine.advanceFrame(0.25f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilDone) << (c.real ? "real" : "game");
  }
}

Sequence untilFlag(const bool& flag, std::vector<std::string>& steps) {
  co_await WaitUntil{[&] { return flag; }};
  steps.push_back("flag seen");
}

TEST_F(SequenceTest, ConditionWaitsAreCheckedOnceAFrame) {
  bool flag = false;
  std::vector<std::string> steps;
  owner.startSequence(untilFlag(flag, steps));
  engine.advanceFrame(0.01f);
  EXPECT_TRUE(steps.empty());
  flag = true;
  engine.advanceFrame(0.01f);
  EXPECT_THAT(steps, ElementsAre("flag seen"));
}

Sequence inner(std::vector<std::string>& steps) {
  steps.push_back("inner begin");
  co_await WaitFrame{};
  steps.push_back("inner end");
}

Sequence outer(std::vector<std::string>& steps) {
  steps.push_back("outer begin");
  co_await inner(steps);
  steps.push_back("outer end");
}

TEST_F(SequenceTest, NestedSequencesRunToTheirEndBeforeTheParentGoesOn) {
  std::vector<std::string> steps;
  owner.startSequence(outer(steps));
  EXPECT_THAT(steps, ElementsAre("outer begin", "inner begin"));
  engine.advanceFrame(0.0f);
  EXPECT_THAT(steps, ElementsAre("outer begin", "inner begin", "inner end", "outer end"));
}

Sequence forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await WaitFrame{};
  }
}

TEST_F(SequenceTest, StopsWhenTheOwnerIsDisabledOrDestroyed) {
  int ticks = 0;
  owner.startSequence(forever(ticks));
  engine.advanceFrame(0.0f);
  EXPECT_EQ(ticks, 2);
  owner.setEnabled(false);
  owner.setEnabled(true);
  engine.advanceFrame(0.0f);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(engine.sequences().runningCount(), 0u);

  owner.startSequence(forever(ticks));
  engine.destroy(owner.object());
  EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, StopById) {
  int a = 0;
  int b = 0;
  SequenceId first = owner.startSequence(forever(a));
  owner.startSequence(forever(b));
  owner.stopSequence(first);
  engine.advanceFrame(0.0f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

class SelfDisabling : public Component {
 public:
  int after = 0;
  Sequence run() {
    setEnabled(false);  // stops this very sequence; it must not be freed under our feet
    ++after;
    co_await WaitFrame{};
    ++after;
  }
};

TEST_F(SequenceTest, ASequenceMayDisableItsOwnOwner) {
  auto* c = engine.createObject("Self").addComponent<SelfDisabling>();
  c->startSequence(c->run());
  engine.advanceFrame(0.0f);
  EXPECT_EQ(c->after, 1);
  EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

Sequence failing() {
  co_await WaitFrame{};
  throw std::runtime_error("boom");
}

TEST_F(SequenceTest, AFailureEndsTheSequenceWithOneErrorLine) {
  orbek::testing::LogCapture log;
  owner.startSequence(failing());
  engine.advanceFrame(0.0f);
  EXPECT_THAT(log.lines(), ElementsAre("error: Timed sequence failed: boom"));
  EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, InactiveOwnerCannotStartOne) {
  orbek::testing::LogCapture log;
  int ticks = 0;
  owner.setEnabled(false);
  EXPECT_EQ(owner.startSequence(forever(ticks)), 0u);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace orbek
