/*
 * Builds a small object tree in an Engine, plays clips on it through an Animator, and checks
 * positions, rotations, scales, a colour and the calls made by clip events. A test adds clips,
 * then the states or blends that name them, then sets parameters; advanceFrame moves time on and
 * the results are read after it. Time comes only from the seconds passed to advanceFrame, so
 * expected values can be worked out by hand. Clip paths such as Body/Arm start below the object
 * that holds the animator.
 */
#include <optional>

#include <gtest/gtest.h>

#include "AnimationProbes.h"
#include "LogCapture.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/Animator.h"
#include "platform/core/Maths.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

using testing::EventProbe;
using testing::Swatch;

// Differs from the wave's first key, the origin, so a return to rest cannot be mistaken for a
// return to the clip's start.
const glm::vec3 kArmRest{0, 1, 0};

// A man with a body and an arm; the arm has a colour. The animator sits on the man.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : engine(longFrames()) {
    registerAnimationComponents();
    ComponentRegistry::add<EventProbe>("EventProbe");
    man = &engine.createObject("Man");
    body = &engine.createObject("Body");
    body->node().setParent(&man->node());
    arm = &engine.createObject("Arm");
    arm->node().setParent(&body->node());
    arm->node().setLocalPosition(kArmRest);
    swatch = arm->addComponent<Swatch>();
    animator = man->addComponent<Animator>();
    probe = man->addComponent<EventProbe>();
  }

  // Frames as long as a test asks (the engine would count a long frame as 0.25 s).
  static EngineSettings longFrames() {
    EngineSettings settings;
    // Longer than the longest frame asked for here, 5 s.
    settings.maxFrameSeconds = 10.0f;
    return settings;
  }

  // A clip moving the arm from the origin to (2, 0, 0) in one second.
  static AnimationClip wave() {
    // No length is set: the tests expect the play to end at 1 s, the time of the last key.
    AnimationClip clip;
    clip.name = "Wave";
    clip.positions.push_back({"Body/Arm", {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}}});
    return clip;
  }

  // A one-second clip with a call at each quarter, the middle one with an int argument.
  AnimationClip eventful() {
    // Not static as wave() is, because the events call this fixture's own probe.
    AnimationClip clip;
    clip.name = "Act";
    clip.length = 1.0f;
    // The list takes its element type from the first entry, so that one must spell out std::tuple;
    // the bare braces after it convert to the same type.
    for (auto [time, operation, argument] : {std::tuple{0.25f, "Note", Argument("a")},
                                             {0.5f, "Lock", Argument(int32_t{1})},
                                             {0.75f, "Note", Argument("c")}}) {
      AnimationEvent event{time, {}};
      event.actions.add(*probe, operation, argument);
      clip.events.push_back(std::move(event));
    }
    return clip;
  }

  Engine engine;
  SceneObject* man;
  SceneObject* body;
  SceneObject* arm;
  Swatch* swatch;
  Animator* animator;
  EventProbe* probe;
};

TEST_F(AnimatorTest, ABoolPlaysItsClipOnceAndTheArmBlendsBackToRest) {
  animator->addClip(wave());
  // State, clip and bool share one name here; 0.5 is the length in seconds of the blend back to
  // rest.
  animator->addState({"Wave", "Wave", "Wave", 0.5f});
  struct Step {
    std::optional<bool> set;  // "Wave" before the frame
    float dt;
    glm::vec3 arm;
    bool playing;
  };
  // While playing, x is 2 * time: 0.25 s gives 0.5 and 0.75 s gives 1.5. The third frame reaches
  // 1.25 s, half of the 0.5 s return, so the arm is midway between the last key (2, 0, 0) and rest
  // (0, 1, 0). These times are exact in binary, which lets the checks compare with EXPECT_EQ.
  const Step steps[] = {
      {true, 0.25f, {0.5f, 0, 0}, true},
      {std::nullopt, 0.5f, {1.5f, 0, 0}, true},
      {std::nullopt, 0.5f, {1, 0.5f, 0}, false},  // ended at 1 s, a quarter second into the return
      {std::nullopt, 0.25f, kArmRest, false},
      {true, 0.25f, kArmRest, false},  // still true: no new play
      {false, 0.25f, kArmRest, false},
      {true, 0.25f, {0.5f, 0, 0}, true},
  };
  int frame = 0;
  for (const Step& step : steps) {
    if (step.set)
      animator->SetBool("Wave", *step.set);
    // A bool set just above takes effect in this same frame, with the whole dt counted.
    engine.advanceFrame(step.dt);
    EXPECT_EQ(arm->node().localPosition(), step.arm) << "frame " << frame;
    EXPECT_EQ(animator->isPlaying(), step.playing) << "frame " << frame;
    ++frame;
  }
}

TEST_F(AnimatorTest, PositionRotationScaleAndColourFollowTheirKeysThenReturnToRest) {
  AnimationClip clip;
  clip.name = "Pose";
  clip.positions.push_back({"Body/Arm", {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}}});
  clip.rotations.push_back({"Body/Arm", {{0.0f, math::kIdentity}, {1.0f, math::euler(0, 90, 0)}}});
  clip.scales.push_back({"Body/Arm", {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}}});
  // Alpha falls to 0 while the other channels rise, so the halfway check also shows that alpha is
  // interpolated.
  clip.colors.push_back({"Body/Arm", {{0.0f, Color::black()}, {1.0f, Color{1, 1, 1, 0}}}});
  animator->addClip(clip);
  animator->addState({"Pose", "Pose", "Pose", 0.25f});
  // Set after the clip and state are added, and still the colour expected back at the end.
  swatch->color = Color::red();

  animator->SetBool("Pose", true);
  engine.advanceFrame(0.5f);
  const Node& node = arm->node();
  EXPECT_EQ(node.localPosition(), glm::vec3(1, 0, 0));
  // Compared by the angle between the two rotations, with a tolerance, since interpolating
  // rotations rounds.
  EXPECT_NEAR(math::angle(node.localRotation(), math::euler(0, 45, 0)), 0.0f, 0.01f);
  EXPECT_EQ(node.localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(swatch->color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));

  // Now at 1.5 s, which is 0.5 s past the end and beyond the 0.25 s return, so everything must be
  // exactly at rest.
  engine.advanceFrame(1.0f);
  EXPECT_EQ(node.localPosition(), kArmRest);
  EXPECT_EQ(node.localRotation(), math::kIdentity);
  EXPECT_EQ(node.localScale(), glm::vec3(1, 1, 1));
  EXPECT_EQ(swatch->color, Color::red());
}

// Lean left: the body rolls +30 and the arm moves left; lean right: the body rolls -30 and
// the arm grows. Each pose keys what the other leaves at rest.
class AnimatorLeanTest : public AnimatorTest {
 protected:
  // Runs after the AnimatorTest constructor, so the objects and the animator exist. Each clip has
  // a single key at time 0 and so describes a fixed pose, not a motion.
  void SetUp() override {
    AnimationClip left;
    left.name = "LeanLeft";
    left.rotations.push_back({"Body", {{0.0f, math::euler(0, 0, 30)}}});
    left.positions.push_back({"Body/Arm", {{0.0f, {-1, 1, 0}}}});
    AnimationClip right;
    right.name = "LeanRight";
    right.rotations.push_back({"Body", {{0.0f, math::euler(0, 0, -30)}}});
    right.scales.push_back({"Body/Arm", {{0.0f, {2, 2, 2}}}});
    animator->addClip(left);
    animator->addClip(right);
    // The parameter at -1 gives LeanLeft in full and at 1 LeanRight in full.
    animator->addBlend({"RightLeftTorso", -1.0f, 1.0f, "LeanLeft", "LeanRight"});
  }
};

TEST_F(AnimatorLeanTest, AFloatHoldsThePoseBetweenItsTwoPoses) {
  struct Case {
    float lean, roll, armX, armScale;
  };
  // LeanRight's share is (lean + 1) / 2, and a pose that does not key a property counts with its
  // rest value. For lean 0.5 the share is 0.75: roll 30 * 0.25 - 30 * 0.75 = -15, x -1 * 0.25 + 0
  // * 0.75 = -0.25, scale 1 * 0.25 + 2 * 0.75 = 1.75. A lean of 3 is held at 1.
  const Case cases[] = {{-1, 30, -1, 1},
                        {0, 0, -0.5f, 1.5f},
                        {0.5f, -15, -0.25f, 1.75f},
                        {1, -30, 0, 2},
                        {3, -30, 0, 2}};
  for (const Case& c : cases) {
    animator->SetFloat("RightLeftTorso", c.lean);
    // One short frame is enough because a new lean shows in full at once, without easing.
    engine.advanceFrame(0.02f);
    EXPECT_NEAR(math::angle(body->node().localRotation(), math::euler(0, 0, c.roll)), 0.0f, 0.01f)
        << "lean " << c.lean;
    EXPECT_NEAR(arm->node().localPosition().x, c.armX, 1e-6f) << "lean " << c.lean;
    EXPECT_NEAR(arm->node().localScale().x, c.armScale, 1e-6f) << "lean " << c.lean;
  }
}

TEST_F(AnimatorLeanTest, AClipPlaysOverTheLeanAndReturnsToIt) {
  animator->addClip(wave());
  animator->addState({"Wave", "Wave", "Wave", 0.5f});
  animator->SetFloat("RightLeftTorso", -1.0f);
  animator->SetBool("Wave", true);
  // Halfway through the wave the arm is at the clip's own (1, 0, 0): the lean adds nothing to a
  // property the playing clip keys.
  engine.advanceFrame(0.5f);
  EXPECT_EQ(arm->node().localPosition(), glm::vec3(1, 0, 0));
  // The return heads for the lean pose (-1, 1, 0), not for rest; midway from (2, 0, 0) that is
  // (0.5, 0.5, 0).
  engine.advanceFrame(0.75f);  // a quarter second into the return
  EXPECT_EQ(arm->node().localPosition(), glm::vec3(0.5f, 0.5f, 0));
  engine.advanceFrame(0.25f);
  EXPECT_EQ(arm->node().localPosition(), glm::vec3(-1, 1, 0));
}

TEST_F(AnimatorTest, EventsRunOnceEachAtTheirTimesWithTheirArguments) {
  struct Case {
    const char* name;
    std::vector<float> frames;
    std::vector<const char*> heardAfter;  // after each frame
  };
  // An event runs in the frame that reaches its time: two frames of 0.125 s make exactly 0.25 s
  // and "a" is heard. A long frame runs every event it passes, in time order, even when it also
  // passes the clip's end.
  const Case cases[] = {
      {"frame by frame",
       {0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f},
       {"", "a", "a", "a,lock:1", "a,lock:1", "a,lock:1,c", "a,lock:1,c", "a,lock:1,c",
        "a,lock:1,c"}},
      {"a frame jumps over two events",
       {0.6f, 0.2f, 0.5f},
       {"a,lock:1", "a,lock:1,c", "a,lock:1,c"}},
      {"a frame jumps past the end", {5.0f, 1.0f}, {"a,lock:1,c", "a,lock:1,c"}},
  };
  animator->addClip(eventful());
  animator->addState({"Act", "Act", "Act", 0.0f});
  for (const Case& c : cases) {
    probe->heard.clear();
    // The case before leaves the bool true, and a bool that stays true starts no new play.
    // Clearing and setting it with no frame between is enough to start one.
    animator->SetBool("Act", false);
    animator->SetBool("Act", true);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      engine.advanceFrame(c.frames[i]);
      EXPECT_EQ(probe->heardList(), c.heardAfter[i]) << c.name << ", frame " << i;
    }
  }
}

TEST_F(AnimatorTest, AClipThatClearsItsBoolPlaysAgainFromItsStartAtTheNextSet) {
  AnimationClip clip;
  clip.name = "Act";
  clip.length = 1.0f;
  for (auto [time, operation, argument] :
       {std::tuple{0.25f, "Note", "a"}, {0.5f, "ClearBool", "Act"}, {0.75f, "Note", "c"}}) {
    AnimationEvent event{time, {}};
    event.actions.add(*probe, operation, Argument(argument));
    clip.events.push_back(std::move(event));
  }
  animator->addClip(clip);
  animator->addState({"Act", "Act", "Act", 0.0f});

  animator->SetBool("Act", true);
  // Passes the events at 0.25 and 0.5 but not the one at 0.75. Clearing the bool from inside the
  // clip does not stop the play.
  engine.advanceFrame(0.625f);
  EXPECT_EQ(probe->heardList(), "a,clear:Act");
  EXPECT_FALSE(animator->GetBool("Act"));
  EXPECT_TRUE(animator->isPlaying());

  animator->SetBool("Act", true);  // the old play's "c" never comes
  // The new play reaches 0.375, 0.625 and 0.875 s, one event in each frame. Had the old play gone
  // on from 0.625 s, the first of these frames would have brought its "c".
  for (float dt : {0.375f, 0.25f, 0.25f})
    engine.advanceFrame(dt);
  EXPECT_EQ(probe->heardList(), "a,clear:Act,a,clear:Act,c");
}

TEST_F(AnimatorTest, AnEventThatRestartsItsClipEndsTheOldPlaysEvents) {
  AnimationClip clip = eventful();
  // The middle event at 0.5 s loses its "Lock" call and restarts the clip instead.
  clip.events[1].actions.clear();
  clip.events[1].actions.add(*animator, "Play", Argument("Act"));
  animator->addClip(clip);
  animator->addState({"Act", "Act", "Act", 0.0f});

  animator->SetBool("Act", true);
  engine.advanceFrame(0.8f);  // over "a", the restart and "c"
  EXPECT_EQ(probe->heardList(), "a");
  // The 0.3 s of the frame left after the restart is dropped, not carried into the new play, so
  // the next 0.3 s frame passes only "a".
  EXPECT_EQ(animator->stateTime(), 0.0f);
  engine.advanceFrame(0.3f);
  EXPECT_EQ(probe->heardList(), "a,a");
}

TEST_F(AnimatorTest, ParametersReadWhatWasSetAndDefaultToFalseAndZero) {
  // A parameter needs no declaration before it is read or set.
  EXPECT_FALSE(animator->GetBool("Fatal"));
  EXPECT_EQ(animator->GetFloat("WorldCollider"), 0.0f);
  animator->SetBool("Fatal", true);
  animator->SetFloat("WorldCollider", -42.5f);
  EXPECT_TRUE(animator->GetBool("Fatal"));
  EXPECT_EQ(animator->GetFloat("WorldCollider"), -42.5f);
  EXPECT_FALSE(animator->isPlaying());  // no state plays on "Fatal"
}

TEST_F(AnimatorTest, WhatCannotBeBoundIsReportedAndTheRestStillPlays) {
  AnimationClip clip = wave();
  // Two tracks with nothing to act on join the good one from wave(), which must still move the
  // arm.
  clip.positions.push_back({"Body/Leg", {{0.0f, {0, 0, 0}}}});
  clip.colors.push_back({"Body", {{0.0f, Color::black()}}});
  animator->addClip(clip);
  animator->addState({"Wave", "Wave", "Wave", 0.5f});
  animator->addState({"Ghost", "Nope", "Ghost", 0.5f});
  // Capture starts after the clip and states are added, so the expected lines have to come from
  // the calls below.
  testing::LogCapture log;

  animator->SetBool("Wave", true);
  engine.advanceFrame(0.5f);
  animator->Play("Missing");

  EXPECT_EQ(arm->node().localPosition(), glm::vec3(1, 0, 0));
  for (const char* line :
       {"error: Animator of 'Man': clip 'Wave': no object 'Body/Leg' below 'Man'",
        "error: Animator of 'Man': clip 'Wave': nothing with a colour on 'Man/Body'",
        "error: Animator of 'Man': state 'Ghost' plays no clip 'Nope'",
        "error: Animator of 'Man': no state 'Missing'"})
    EXPECT_TRUE(log.contains(line)) << line;
}

}  // namespace
}  // namespace orbek
