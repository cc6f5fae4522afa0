/*
 * Exercises scene loading through an Engine: direct loads, loads asked for inside a frame,
 * asynchronous loads held before activation, and loads that are refused. Builders registered by
 * name fill a Scene with HookRecorder components that write to one shared journal, so the order of
 * hooks across objects and scenes can be read from a single list. Outside a frame loadScene has
 * swapped the scene by the time it returns, while in-frame and asynchronous loads need
 * advanceFrame to finish. Several tests clear the journal after their set-up load, so that only
 * the hooks of the step under test are compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "LogCapture.h"
#include "ReflectedComponents.h"
#include "platform/scene/ActionList.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

using ::testing::ElementsAre;
using testing::HookRecorder;

// Two scenes of two objects each, every component journaling its hooks, and a scene whose
// builder fails half way.
class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    for (const char* name : {"Menu", "Game"}) {
      // The builder runs later, at each load, so name is captured by value; it points at a string
      // literal and stays valid after the loop.
      engine.scenes().registerScene(name, [this, name](Engine& e, Scene& scene) {
        for (const char* obj : {"First", "Second"}) {
          SceneObject& o = e.createObject(obj, &scene);
          o.addComponent<HookRecorder>(journal, std::string(name) + "." + obj);
        }
      });
    }
    // The throw comes after an object and its component exist, so a refused load has something
    // half built to discard. The message is what the log and the failure handlers are later
    // compared with.
    engine.scenes().registerScene("Broken", [this](Engine& e, Scene& scene) {
      e.createObject("Half", &scene).addComponent<HookRecorder>(journal, "half");
      throw SceneLoadError("content/scenes/Broken.json: object 'Half': unknown component 'X'");
    });
  }
  // Declared before the engine so that it is destroyed after it: the engine's shutdown still runs
  // disable and destroy hooks, which write here.
  std::vector<std::string> journal;
  Engine engine;
};

TEST_F(SceneManagerTest, AllCreationHooksOfASceneRunBeforeAnyStart) {
  ASSERT_TRUE(engine.scenes().loadScene("Menu"));
  EXPECT_THAT(journal, ElementsAre("Menu.First:create", "Menu.Second:create", "Menu.First:enable",
                                   "Menu.Second:enable"));
  engine.advanceFrame(0.0f);
  // The load wrote entries 0 to 3 (two creates, two enables), so the first frame's starts are
  // entries 4 and 5.
  EXPECT_EQ(journal[4], "Menu.First:start");
  EXPECT_EQ(journal[5], "Menu.Second:start");
  EXPECT_EQ(engine.activeScene().name(), "Menu");
}

TEST_F(SceneManagerTest, ALoadReplacesTheSceneButSurvivorsStayWithTheirState) {
  engine.scenes().loadScene("Menu");
  SceneObject* keeper = engine.activeScene().find("First");
  ASSERT_NE(keeper, nullptr);
  keeper->markSurviveLoads();
  // An arbitrary position serves as the state that must come through the load unchanged.
  keeper->node().setLocalPosition({1, 2, 3});
  engine.advanceFrame(0.0f);
  journal.clear();

  engine.scenes().loadScene("Game");
  EXPECT_THAT(journal,
              ElementsAre("Menu.Second:disable", "Menu.Second:destroy", "Game.First:create",
                          "Game.Second:create", "Game.First:enable", "Game.Second:enable"));
  EXPECT_EQ(engine.findObject("First"), keeper);  // created first, survives
  EXPECT_EQ(keeper->node().localPosition(), glm::vec3(1, 2, 3));
  // Two roots are the new First and Second; a survivor moved into the new scene would make it
  // three.
  EXPECT_EQ(engine.activeScene().roots().size(), 2u);
}

TEST_F(SceneManagerTest, ALoadFromInsideAFrameTakesEffectAtTheEndOfThatFrame) {
  engine.scenes().loadScene("Menu");
  struct Loader : Component {
    void onFrame() override {
      if (!done)
        engine().scenes().loadScene("Game");
      done = true;
    }
    bool done = false;
  };
  // The loader lives in the persistent scene, so it is not destroyed by the load it asks for, and
  // its done flag keeps later frames from asking again.
  SceneObject& keeper = engine.createObject("Loader", &engine.persistentScene());
  keeper.addComponent<Loader>();
  engine.advanceFrame(0.0f);
  EXPECT_EQ(engine.activeScene().name(), "Game");
  // The old scene finished its frame before it went.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "Menu.Second:after"), journal.end());
}

// A click whose bound actions load another scene: the list, and the button holding it, belong
// to the scene that goes. The next action, on an object that survives, still runs.
struct SceneSwitch : Component {
  const char* typeName() const override { return "SceneSwitch"; }
  static void reflect(TypeBuilder<SceneSwitch>& t) { t.operation("Load", &SceneSwitch::Load); }
  void Load(const std::string& name) { engine().scenes().loadScene(name); }
  void onFrame() override {
    if (clickInFrame && !clicked)
      onClick.invoke();
    clicked = true;
  }
  ActionList onClick;
  bool clickInFrame = false;
  bool clicked = false;
};

TEST_F(SceneManagerTest, ABoundClickThatLoadsASceneFinishesItsListOnTheOldScene) {
  testing::registerTestComponents();
  ComponentRegistry::add<SceneSwitch>("SceneSwitch");
  for (const bool inFrame : {false, true}) {
    SCOPED_TRACE(inFrame ? "in a frame" : "outside a frame");
    engine.scenes().loadScene("Menu");
    SceneObject& keeper = engine.createObject("Keeper", &engine.persistentScene());
    auto& after = *keeper.addComponent<testing::Target>();
    auto& button = *engine.activeScene().find("First")->addComponent<SceneSwitch>();
    button.clickInFrame = inFrame;
    // The order matters: Load is first and Ping second, so Ping only runs if the list is still
    // walked after the load was asked for. Outside a frame the button's scene is replaced during
    // that first action; in a frame the swap waits for the frame's end.
    button.onClick.add(button, "Load", Argument(std::string("Game")));
    button.onClick.add(after, "Ping");
    journal.clear();

    if (inFrame)
      engine.advanceFrame(0.0f);
    else
      button.onClick.invoke();
    EXPECT_EQ(engine.activeScene().name(), "Game");
    EXPECT_THAT(after.calls, ElementsAre("Ping()"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Menu.First:destroy"), journal.end());
    // Both scenes have an object called First, but only the Menu one was given a SceneSwitch, so
    // its absence shows that this is the new object.
    EXPECT_EQ(engine.activeScene().find("First")->getComponent<SceneSwitch>(), nullptr);
    // The persistent scene outlasts loads, so the keeper has to be removed by hand before the
    // second round.
    engine.destroy(keeper);
  }
}

TEST_F(SceneManagerTest, ABrokenSceneIsRefusedWholeAndTheLoadedSceneStays) {
  orbek::testing::LogCapture log;
  engine.scenes().loadScene("Menu");
  journal.clear();
  EXPECT_FALSE(engine.scenes().loadScene("Broken"));
  EXPECT_TRUE(journal.empty());  // the half-built object never got a hook
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  EXPECT_EQ(engine.objectCount(), 2u);
  EXPECT_THAT(
      log.lines(),
      ElementsAre("error: content/scenes/Broken.json: object 'Half': unknown component 'X'"));
  EXPECT_FALSE(engine.scenes().loadScene("Nowhere"));
  EXPECT_EQ(engine.scenes().lastError(), "Scene 'Nowhere' is not in the build");
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  engine.scenes().loadScene("Menu");
  auto load = engine.scenes().loadSceneAsync("Game");
  // Set before any frame runs, as otherwise the load would activate by itself once prepared.
  load->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    engine.advanceFrame(0.016f);
    progress.push_back(load->progress);
  }
  // Preparation takes three frames here, each adding a third of 0.9: 0.3, 0.6, 0.9. The remaining
  // three frames leave the value where it is.
  EXPECT_THAT(progress,
              ::testing::Pointwise(::testing::FloatNear(1e-6f),
                                   std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  // The held scene's objects are not found yet: only the loaded scene's are.
  EXPECT_EQ(engine.findComponents<HookRecorder>().size(), 2u);
  load->allowSceneActivation = true;
  engine.advanceFrame(0.016f);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(engine.activeScene().name(), "Game");
}

// Callers wait with `progress < 0.9f`: the held value must be exactly 0.9f whatever the number
// of preparing frames, or that wait never ends.
TEST(SceneManagerAsync, HeldProgressIsExactlyNinetyPercentForAnyFrameCount) {
  for (int frames = 1; frames <= 10; ++frames) {
    SCOPED_TRACE(frames);
    EngineSettings settings;
    settings.asyncLoadFrames = frames;
    Engine engine(settings);
    engine.scenes().registerScene("Menu", [](Engine&, Scene&) {});
    engine.scenes().registerScene("Game", [](Engine&, Scene&) {});
    engine.scenes().loadScene("Menu");
    auto load = engine.scenes().loadSceneAsync("Game");
    load->allowSceneActivation = false;
    int framesToHold = 0;
    // The limit of 100 turns a progress that stops just short of 0.9f into a failed expectation
    // instead of an endless loop.
    while (load->progress < 0.9f && framesToHold < 100) {
      engine.advanceFrame(0.016f);
      ++framesToHold;
    }
    EXPECT_EQ(framesToHold, frames);
    // Compared exactly, not with a tolerance: a value one rounding step below 0.9f would pass a
    // near check and still keep callers waiting.
    EXPECT_EQ(load->progress, 0.9f);
    engine.advanceFrame(0.016f);
    EXPECT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
  }
}

TEST_F(SceneManagerTest, AsyncLoadOfABrokenOrUnknownSceneFails) {
  auto unknown = engine.scenes().loadSceneAsync("Nowhere");
  // An unknown name fails during the call, before any frame, and isDone is set as well, so a
  // caller waiting on isDone alone does not hang.
  EXPECT_TRUE(unknown->failed);
  EXPECT_TRUE(unknown->isDone);
  auto broken = engine.scenes().loadSceneAsync("Broken");
  engine.advanceFrame(0.016f);
  EXPECT_TRUE(broken->failed);
  EXPECT_NE(broken->error.find("unknown component"), std::string::npos);
}

// Whoever runs the game hears of every refused load, however it was asked for, once, with the
// scene's name and the reason; good loads say nothing.
TEST_F(SceneManagerTest, EveryRefusedLoadIsReportedOnceWithTheSceneAndTheReason) {
  orbek::testing::LogCapture log;
  std::vector<std::string> refused;
  engine.scenes().addFailedHandler([&](const std::string& name, const std::string& error) {
    refused.push_back(name + ": " + error);
  });
  engine.scenes().loadScene("Menu");
  engine.scenes().loadSceneAsync("Game");
  engine.advanceFrame(0.016f);
  engine.scenes().loadScene("Broken");
  engine.scenes().loadScene("Nowhere");
  engine.scenes().loadSceneAsync("Broken");
  engine.advanceFrame(0.016f);
  // No frame is needed after this one, since an unknown name is refused at once.
  engine.scenes().loadSceneAsync("Nowhere");
  const std::string broken =
      "Broken: content/scenes/Broken.json: object 'Half': unknown component 'X'";
  EXPECT_THAT(refused, ElementsAre(broken, "Nowhere: Scene 'Nowhere' is not in the build", broken,
                                   "Nowhere: Scene 'Nowhere' is not in the build"));
  // Four refusals give four lines; the loads of Menu and Game add none.
  EXPECT_EQ(log.lines().size(), 4u);  // one error line each, as before
}

TEST_F(SceneManagerTest, SceneFindsObjectsByPath) {
  engine.scenes().loadScene("Menu");
  SceneObject& child = engine.createObject("Leaf");
  child.node().setParent(&engine.activeScene().find("Second")->node());
  // Paths start at a root object and leave out the scene's name. A missing last part gives null
  // even though Second itself exists.
  EXPECT_EQ(engine.activeScene().find("Second/Leaf"), &child);
  EXPECT_EQ(child.path(), "Second/Leaf");
  EXPECT_EQ(engine.activeScene().find("Second/Nope"), nullptr);
}

}  // namespace
}  // namespace orbek
