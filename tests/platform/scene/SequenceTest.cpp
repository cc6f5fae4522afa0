/*
 * Drives coroutine sequences through a headless engine and checks when each one resumes and what
 * ends it. A test starts a sequence on a component, which runs it at once up to its first wait,
 * and then each advanceFrame call may resume it. The sequences report back through references to
 * vectors or counters in the test, so those must outlive the sequence. The number of running
 * sequences is read from the engine to show that ended ones are gone.
 */
#include <functional>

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
  // The first frame gets the new component past its start, and clearing steps drops what the
  // after-frame hook wrote meanwhile, so each test begins with an empty list.
  SequenceTest() : owner(*engine.createObject("Owner").addComponent<Owner>()) {
    engine.advanceFrame(0.0f);
    owner.steps.clear();
  }
  // Must stay declared before owner, whose initializer already creates an object in this engine.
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
  // The owner's own "after" entry serves as a marker: a frame wait resumes before the after-frame
  // hooks, an end-of-frame wait behind them. Both waits end within this single frame.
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
  // At half speed a 0.25 s frame adds 0.125 s of game time, so one second takes 8 frames. Real
  // time ignores the scale and needs 1 / 0.25 = 4.
  for (const Case c : {Case{false, 8}, Case{true, 4}}) {
    std::vector<std::string> steps;
    Time::setTimeScale(0.5f);
    owner.startSequence(timed(steps, c.real));
    int frames = 0;
    // The limit of 100 turns a sequence that never finishes into a failed expectation instead of
    // an endless loop.
    while (steps.empty() && frames < 100) {
      engine.advanceFrame(0.25f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilDone) << (c.real ? "real" : "game");
  }
}

Sequence untilFlag(const bool& flag, std::vector<std::string>& steps) {
  // The condition reads the caller's variable through a reference, so a change made between two
  // frames is seen at the next check.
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
  // The inner sequence starts inside this call, so "inner begin" is written before startSequence
  // returns. The outer one resumes in the same frame in which the inner one ends, without losing a
  // frame.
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
    // Counts before waiting, so ticks is 1 right after the start and grows by one for each frame
    // the sequence lives through.
    ++ticks;
    co_await WaitFrame{};
  }
}

// What happens to a running sequence when its owner or the owner's objects change state: a
// disabled component keeps its sequences; deactivation (own or a parent's) and destruction end
// them for good, even once the object is active again.
TEST_F(SequenceTest, RunsOnWhileDisabledAndStopsWithTheObjectOrTheComponent) {
  struct Case {
    const char* name;
    std::function<void(Engine&, Owner&, SceneObject& parent)> change;
    bool keepsRunning;
  };
  const Case cases[] = {
      {"disabled", [](Engine&, Owner& o, SceneObject&) { o.setEnabled(false); }, true},
      {"disabled and enabled again",
       [](Engine&, Owner& o, SceneObject&) {
         o.setEnabled(false);
         o.setEnabled(true);
       },
       true},
      {"object deactivated and activated again",
       [](Engine&, Owner& o, SceneObject&) {
         o.object().setActive(false);
         o.object().setActive(true);
       },
       false},
      {"parent deactivated and activated again",
       [](Engine&, Owner&, SceneObject& p) {
         p.setActive(false);
         p.setActive(true);
       },
       false},
      {"disabled, then its object deactivated and both restored",
       [](Engine&, Owner& o, SceneObject&) {
         // The component is already disabled when its object goes inactive, so stopping sequences
         // only on a change from enabled to disabled would miss this case.
         o.setEnabled(false);
         o.object().setActive(false);
         o.object().setActive(true);
         o.setEnabled(true);
       },
       false},
      {"component destroyed", [](Engine& e, Owner& o, SceneObject&) { e.destroy(o); }, false},
      {"object destroyed", [](Engine& e, Owner& o, SceneObject&) { e.destroy(o.object()); }, false},
  };
  for (const Case& c : cases) {
    SceneObject& parent = engine.createObject("Parent");
    SceneObject& child = engine.createObject("Child");
    child.node().setParent(&parent.node());
    auto* subject = child.addComponent<Owner>();
    engine.advanceFrame(0.0f);
    int ticks = 0;
    subject->startSequence(forever(ticks));
    engine.advanceFrame(0.0f);
    // One tick from the start and one from the frame since then.
    ASSERT_EQ(ticks, 2) << c.name;

    c.change(engine, *subject, parent);
    engine.advanceFrame(0.0f);
    engine.advanceFrame(0.0f);
    // Two more frames give 2 + 2 = 4 if the sequence lives on; otherwise the count stays at 2.
    EXPECT_EQ(ticks, c.keepsRunning ? 4 : 2) << c.name;
    EXPECT_EQ(engine.sequences().runningCount(), c.keepsRunning ? 1u : 0u) << c.name;
    // Ends a surviving sequence before its reference to this round's ticks dangles, and brings the
    // running count back to zero for the next case.
    engine.sequences().stopAll();
    engine.destroy(parent);
  }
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

class SelfDeactivating : public Component {
 public:
  int after = 0;
  Sequence run() {
    setEnabled(false);  // a disabled owner keeps this sequence going
    ++after;
    co_await WaitFrame{};
    object().setActive(false);  // stops this very sequence; it must not be freed under our feet
    // Still runs, because the stop takes effect only once the sequence reaches its next wait. The
    // increment behind that wait never happens, hence the expected value of 2.
    ++after;
    co_await WaitFrame{};
    ++after;
  }
};

TEST_F(SequenceTest, ASequenceMayDeactivateItsOwnObject) {
  auto* c = engine.createObject("Self").addComponent<SelfDeactivating>();
  c->startSequence(c->run());
  engine.advanceFrame(0.0f);
  engine.advanceFrame(0.0f);
  EXPECT_EQ(c->after, 2);
  EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

Sequence failing() {
  // Waiting first makes the throw happen inside advanceFrame, which has to catch it and log it.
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

TEST_F(SequenceTest, AnInactiveObjectCannotStartOneADisabledComponentCan) {
  orbek::testing::LogCapture log;
  int ticks = 0;
  owner.setEnabled(false);
  // A start returns a nonzero id; 0 means that it was refused and that not even the part before
  // the first wait has run.
  EXPECT_NE(owner.startSequence(forever(ticks)), 0u);
  EXPECT_EQ(ticks, 1);
  owner.object().setActive(false);
  EXPECT_EQ(owner.startSequence(forever(ticks)), 0u);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace orbek
