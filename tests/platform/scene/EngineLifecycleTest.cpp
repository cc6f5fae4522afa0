#include <algorithm>
#include <cstring>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace orbek {
namespace {

using ::testing::ElementsAre;
using testing::HookRecorder;
using ::testing::IsEmpty;

// Only the hooks that happen at most once or on changes; frame hooks are filtered out where a
// test looks at the life cycle alone.
std::vector<std::string> without(const std::vector<std::string>& journal,
                                 std::initializer_list<const char*> hooks) {
  std::vector<std::string> kept;
  for (const auto& line : journal) {
    bool drop = false;
    for (const char* h : hooks)
      if (line.size() > std::strlen(h) && line.ends_with(std::string(":") + h))
        drop = true;
    if (!drop)
      kept.push_back(line);
  }
  return kept;
}

class EngineLifecycle : public ::testing::Test {
 protected:
  HookRecorder& add(SceneObject& object, const std::string& label, int order = 0) {
    return *object.addComponent<HookRecorder>(journal, label, order);
  }
  std::vector<std::string> journal;
  Engine engine;
};

TEST_F(EngineLifecycle, CreationAndEnableRunAtOnceStartBeforeTheFirstFrame) {
  SceneObject& a = engine.createObject("A");
  add(a, "a");
  EXPECT_THAT(journal, ElementsAre("a:create", "a:enable"));
  journal.clear();
  engine.advanceFrame(0.01f);  // shorter than a physics step: no physics hook yet
  EXPECT_THAT(journal, ElementsAre("a:start", "a:frame", "a:after"));
  journal.clear();
  engine.advanceFrame(0.01f);
  EXPECT_THAT(journal, ElementsAre("a:physics", "a:frame", "a:after"));
}

TEST_F(EngineLifecycle, PhysicsStepsFollowGameTimeAtFiftyPerSecond) {
  SceneObject& a = engine.createObject("A");
  add(a, "a");
  struct Case {
    float dt;
    float scale;
    uint64_t expectedSteps;
  };
  // 0.05 s at scale 1 is 2.5 steps; the half step carries over into the next frame.
  const Case cases[] = {{0.05f, 1.0f, 2}, {0.05f, 1.0f, 5}, {0.1f, 0.5f, 7}, {0.0f, 1.0f, 7}};
  for (const Case& c : cases) {
    Time::setTimeScale(c.scale);
    engine.advanceFrame(c.dt);
    EXPECT_EQ(Time::physicsStepCount(), c.expectedSteps) << "dt " << c.dt << " scale " << c.scale;
  }
}

TEST_F(EngineLifecycle, LongFramesAreCappedAgainstTheSpiralOfDeath) {
  EngineSettings settings;
  settings.maxPhysicsStepsPerFrame = 4;
  settings.maxFrameSeconds = 10.0f;
  Engine capped(settings);
  const uint64_t before = Time::physicsStepCount();
  capped.advanceFrame(1.0f);  // 50 steps due, 4 run, the rest is dropped
  EXPECT_EQ(Time::physicsStepCount() - before, 4u);
  capped.advanceFrame(0.02f);
  EXPECT_EQ(Time::physicsStepCount() - before, 5u);
}

TEST_F(EngineLifecycle, FrameHooksFollowTheExecutionOrderThenCreationOrder) {
  SceneObject& o = engine.createObject("O");
  add(o, "late", 10);
  add(o, "second", 0);
  add(o, "early", -5);
  add(o, "third", 0);
  engine.advanceFrame(0.01f);
  journal.clear();
  engine.advanceFrame(0.0f);
  EXPECT_THAT(journal, ElementsAre("early:frame", "second:frame", "third:frame", "late:frame",
                                   "early:after", "second:after", "third:after", "late:after"));
}

// Classes that each take only some of the loop's hooks: the engine stops calling the hooks a
// class leaves alone, and what it learns of one class must not silence another.
class FramesOnly : public Component {
 public:
  FramesOnly(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void onFrame() override { journal_.push_back(label_ + ":frame"); }

 protected:
  std::vector<std::string>& journal_;
  std::string label_;
};

class StepsOnly : public Component {
 public:
  explicit StepsOnly(std::vector<std::string>& journal) : journal_(journal) {}
  void onPhysicsStep() override { journal_.push_back("steps:physics"); }

 private:
  std::vector<std::string>& journal_;
};

// Takes the step its base class leaves alone.
class FramesAndSteps : public FramesOnly {
 public:
  using FramesOnly::FramesOnly;
  void onPhysicsStep() override { journal_.push_back(label_ + ":physics"); }
};

TEST_F(EngineLifecycle, HooksAClassLeavesAloneAreSkippedWithoutSilencingOtherClasses) {
  SceneObject& o = engine.createObject("O");
  o.addComponent<FramesOnly>(journal, "a");
  o.addComponent<StepsOnly>(journal);
  o.addComponent<FramesAndSteps>(journal, "both");
  for (int i = 0; i < 3; ++i)
    engine.advanceFrame(0.02f);  // by now each class has shown which hooks it leaves
  o.addComponent<FramesOnly>(journal, "late");
  engine.advanceFrame(0.0f);  // the late one starts
  journal.clear();
  engine.advanceFrame(0.02f);
  EXPECT_THAT(journal,
              ElementsAre("steps:physics", "both:physics", "a:frame", "both:frame", "late:frame"));
}

// A pooled object handed out again: it runs after what was made meanwhile, as a fresh copy
// would, and starts again, without being created again; its children keep their order.
TEST_F(EngineLifecycle, ARenewedObjectRunsAfterWhatWasMadeBeforeItAndStartsAgain) {
  SceneObject& pooled = engine.createObject("Pooled");
  add(pooled, "pooled");
  SceneObject& child = engine.createObject("Child");
  child.node().setParent(&pooled.node());
  add(child, "child");
  add(engine.createObject("Before"), "before");
  engine.advanceFrame(0.01f);
  pooled.setActive(false);
  add(engine.createObject("Meanwhile"), "meanwhile");
  engine.advanceFrame(0.01f);
  journal.clear();

  engine.renew(pooled);
  pooled.setActive(true);
  engine.advanceFrame(0.0f);
  EXPECT_THAT(journal,
              ElementsAre("pooled:enable", "child:enable", "pooled:start", "child:start",
                          "before:frame", "meanwhile:frame", "pooled:frame", "child:frame",
                          "before:after", "meanwhile:after", "pooled:after", "child:after"));
}

// Renewed while live, it gets no hook before its start runs again.
TEST_F(EngineLifecycle, ARenewedLiveObjectWaitsForItsStartAgain) {
  SceneObject& pooled = engine.createObject("Pooled");
  add(pooled, "pooled");
  engine.advanceFrame(0.01f);
  journal.clear();
  engine.renew(pooled);
  engine.advanceFrame(0.0f);
  EXPECT_THAT(journal, ElementsAre("pooled:start", "pooled:frame", "pooled:after"));
}

TEST_F(EngineLifecycle, DisabledComponentIsCreatedButGetsNoOtherHooksUntilEnabled) {
  SceneObject& o = engine.createObject("O");
  o.setActive(false);
  HookRecorder& r = add(o, "r");
  EXPECT_THAT(journal, IsEmpty());  // inactive object: nothing at all
  r.setEnabled(false);
  o.setActive(true);
  EXPECT_THAT(journal, ElementsAre("r:create"));
  engine.advanceFrame(0.03f);
  EXPECT_THAT(journal, ElementsAre("r:create"));
  r.setEnabled(true);
  engine.advanceFrame(0.0f);
  EXPECT_THAT(journal, ElementsAre("r:create", "r:enable", "r:start", "r:frame", "r:after"));
}

TEST_F(EngineLifecycle, StartRunsOnceEvenAcrossDisableAndEnable) {
  SceneObject& o = engine.createObject("O");
  HookRecorder& r = add(o, "r");
  engine.advanceFrame(0.0f);
  r.setEnabled(false);
  r.setEnabled(true);
  o.setActive(false);
  o.setActive(true);
  engine.advanceFrame(0.0f);
  EXPECT_THAT(without(journal, {"frame", "after"}),
              ElementsAre("r:create", "r:enable", "r:start", "r:disable", "r:enable", "r:disable",
                          "r:enable"));
}

TEST_F(EngineLifecycle, DeactivatingAParentSilencesTheSubtree) {
  SceneObject& parent = engine.createObject("P");
  SceneObject& child = engine.createObject("C");
  child.node().setParent(&parent.node());
  add(parent, "p");
  add(child, "c");
  engine.advanceFrame(0.0f);
  journal.clear();
  parent.setActive(false);
  EXPECT_THAT(journal, ElementsAre("p:disable", "c:disable"));
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  journal.clear();
  engine.advanceFrame(0.05f);
  EXPECT_THAT(journal, IsEmpty());
  parent.setActive(true);
  EXPECT_THAT(journal, ElementsAre("p:enable", "c:enable"));
}

// Destroying during a hook: the object gets no more hooks from that moment; its disable and
// destroy hooks run when the phase ends, and it is freed then.
class DestroyOnFrame : public Component {
 public:
  explicit DestroyOnFrame(SceneObject& victim) : victim_(victim) {}
  int executionOrder() const override { return -1; }
  void onFrame() override { engine().destroy(victim_); }

 private:
  SceneObject& victim_;
};

TEST_F(EngineLifecycle, DestroyDuringAHookTakesEffectAtTheEndOfThePhase) {
  SceneObject& victim = engine.createObject("Victim");
  add(victim, "v");
  SceneObject& killer = engine.createObject("Killer");
  killer.addComponent<DestroyOnFrame>(victim);
  engine.advanceFrame(0.0f);
  EXPECT_THAT(without(journal, {}),
              ElementsAre("v:create", "v:enable", "v:start", "v:disable", "v:destroy"));
  EXPECT_EQ(engine.findObject("Victim"), nullptr);
  EXPECT_EQ(engine.objectCount(), 1u);
}

// Adds a crowd of components from a frame hook, far more than the hook phase's snapshot holds.
class AddCrowdOnFrame : public Component {
 public:
  AddCrowdOnFrame(SceneObject& target, std::vector<std::string>& journal)
      : target_(target), journal_(journal) {}
  int executionOrder() const override { return -1; }
  void onFrame() override {
    if (done_)
      return;
    done_ = true;
    for (int i = 0; i < kCrowd; ++i)
      target_.addComponent<testing::HookRecorder>(journal_, "new");
  }
  static constexpr int kCrowd = 200;

 private:
  SceneObject& target_;
  std::vector<std::string>& journal_;
  bool done_ = false;
};

TEST_F(EngineLifecycle, ComponentsAddedDuringAHookPhaseWaitForTheirStartWhileThePhaseGoesOn) {
  SceneObject& holder = engine.createObject("Holder");
  holder.addComponent<AddCrowdOnFrame>(holder, journal);
  add(holder, "old");
  engine.advanceFrame(0.0f);
  const auto count = [this](const char* line) {
    return std::count(journal.begin(), journal.end(), std::string(line));
  };
  EXPECT_EQ(count("old:frame"), 1);  // the phase walked on past the additions
  EXPECT_EQ(count("new:create"), AddCrowdOnFrame::kCrowd);
  EXPECT_EQ(count("new:frame"), 0);
  engine.advanceFrame(0.0f);
  EXPECT_EQ(count("new:start"), AddCrowdOnFrame::kCrowd);
  EXPECT_EQ(count("new:frame"), AddCrowdOnFrame::kCrowd);
}

class DestroyOnCreate : public Component {
 public:
  explicit DestroyOnCreate(SceneObject& victim) : victim_(victim) {}
  void onCreate() override { engine().destroy(victim_); }

 private:
  SceneObject& victim_;
};

// A creation hook of a scene being loaded (outside any frame) destroys another object of the
// same load: it goes after the load's hooks, not under their feet.
TEST_F(EngineLifecycle, DestroyFromACreationHookOfALoadWaitsForTheLoadsHooks) {
  engine.scenes().registerScene("Yard", [this](Engine& e, Scene& scene) {
    SceneObject& killer = e.createObject("Killer", &scene);
    SceneObject& victim = e.createObject("Victim", &scene);
    killer.addComponent<DestroyOnCreate>(victim);
    add(victim, "v");
  });
  ASSERT_TRUE(engine.scenes().loadScene("Yard"));
  EXPECT_EQ(engine.findObject("Victim"), nullptr);
  EXPECT_NE(engine.findObject("Killer"), nullptr);
  EXPECT_THAT(journal, IsEmpty());  // never created, so no hook at all
}

class DestroyOnDestroy : public Component {
 public:
  explicit DestroyOnDestroy(SceneObject& victim) : victim_(victim) {}
  void onDestroy() override { engine().destroy(victim_); }

 private:
  SceneObject& victim_;
};

// Outside a frame a destroy hook that destroys another live object: that one gets its hooks
// in the same flush, and nothing is freed before its hooks ran.
TEST_F(EngineLifecycle, DestroyHookDestroyingMoreOutsideAFrameRunsEveryHookFirst) {
  SceneObject& a = engine.createObject("A");
  SceneObject& c = engine.createObject("C");
  a.addComponent<DestroyOnDestroy>(c);
  add(c, "c");
  engine.advanceFrame(0.02f);
  journal.clear();
  engine.destroy(a);
  EXPECT_THAT(journal, ElementsAre("c:disable", "c:destroy"));
  EXPECT_EQ(engine.objectCount(), 0u);
}

// A hook that destroys an object and then asks for a scene that fails to build: the failed
// build is thrown away without freeing what the running hook phase still walks.
TEST_F(EngineLifecycle, FailedLoadInsideAFrameHookLeavesTheHookPhaseIntact) {
  engine.scenes().registerScene("Bad", [](Engine&, Scene&) { throw SceneLoadError("bad"); });
  struct DestroyThenLoad : Component {
    SceneObject* victim = nullptr;
    void onFrame() override {
      if (!victim)
        return;
      engine().destroy(*std::exchange(victim, nullptr));
      EXPECT_FALSE(engine().scenes().loadScene("Bad"));
    }
  };
  SceneObject& loader = engine.createObject("Loader");
  SceneObject& victim = engine.createObject("Victim");
  add(victim, "v");
  SceneObject& after = engine.createObject("After");
  add(after, "after");
  loader.addComponent<DestroyThenLoad>()->victim = &victim;
  engine.advanceFrame(0.02f);
  engine.advanceFrame(0.02f);
  EXPECT_EQ(engine.findObject("Victim"), nullptr);
  EXPECT_NE(engine.findObject("After"), nullptr);
}

// An object destroyed with its parent stays in that subtree, and nothing is moved under an
// object that is going.
TEST_F(EngineLifecycle, DestroyedObjectsCannotBeReparented) {
  SceneObject& parent = engine.createObject("P");
  SceneObject& child = engine.createObject("C");
  SceneObject& keeper = engine.createObject("K");
  SceneObject& stray = engine.createObject("S");
  child.node().setParent(&parent.node());
  struct Mover : Component {
    SceneObject *parent, *child, *keeper, *stray;
    bool movedChild = true, movedStray = true;
    void onFrame() override {
      engine().destroy(*parent);
      movedChild = child->node().setParent(&keeper->node());
      movedStray = stray->node().setParent(&parent->node());
      engine().destroy(*this);
    }
  };
  auto* mover = engine.createObject("Mover").addComponent<Mover>();
  mover->parent = &parent;
  mover->child = &child;
  mover->keeper = &keeper;
  mover->stray = &stray;
  add(child, "c");
  engine.advanceFrame(0.02f);
  EXPECT_THAT(without(journal, {"frame", "afterFrame", "physics"}),
              ElementsAre("c:create", "c:enable", "c:start", "c:disable", "c:destroy"));
  EXPECT_TRUE(keeper.node().children().empty());
  EXPECT_EQ(stray.node().parent(), nullptr);
  EXPECT_EQ(engine.findObject("C"), nullptr);
  engine.advanceFrame(0.02f);
}

TEST_F(EngineLifecycle, DestroyOutsideAFrameIsImmediateAndCoversChildren) {
  SceneObject& parent = engine.createObject("P");
  SceneObject& child = engine.createObject("C");
  child.node().setParent(&parent.node());
  add(parent, "p");
  add(child, "c");
  journal.clear();
  engine.destroy(parent);
  EXPECT_THAT(journal, ElementsAre("p:disable", "c:disable", "p:destroy", "c:destroy"));
  EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(EngineLifecycle, DestroyingAComponentLeavesTheObject) {
  SceneObject& o = engine.createObject("O");
  HookRecorder& r = add(o, "r");
  add(o, "keep");
  engine.destroy(r);
  EXPECT_EQ(o.components().size(), 1u);
  EXPECT_EQ(o.getComponent<HookRecorder>()->label(), "keep");
}

TEST_F(EngineLifecycle, PauseAndResumeReachLiveComponentsOnly) {
  SceneObject& on = engine.createObject("On");
  add(on, "on");
  SceneObject& off = engine.createObject("Off");
  add(off, "off");
  off.setActive(false);
  engine.advanceFrame(0.0f);
  journal.clear();
  engine.pause();
  engine.pause();  // already paused: nothing again
  engine.resume();
  EXPECT_THAT(journal, ElementsAre("on:pause", "on:resume"));
}

TEST_F(EngineLifecycle, EngineShutdownDestroysEverythingWithHooks) {
  std::vector<std::string> log;
  {
    Engine local;
    local.createObject("X").addComponent<HookRecorder>(log, "x");
  }
  EXPECT_THAT(log, ElementsAre("x:create", "x:enable", "x:disable", "x:destroy"));
}

TEST_F(EngineLifecycle, FindsActiveObjectsByNameAndComponentsByType) {
  SceneObject& a = engine.createObject("A");
  a.setTag("Player");
  add(a, "a");
  SceneObject& hidden = engine.createObject("Hidden");
  add(hidden, "h");
  hidden.setActive(false);
  EXPECT_EQ(engine.findObject("A"), &a);
  EXPECT_EQ(engine.findObject("Hidden"), nullptr);
  EXPECT_EQ(engine.findObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(engine.findComponents<HookRecorder>().size(), 1u);
}

}  // namespace
}  // namespace orbek
