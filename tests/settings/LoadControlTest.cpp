/*
 * Drives scene loading through a loader component that each registered scene creates for itself
 * and that localLC looks up. The first asynchronous load holds at 0.9 progress until
 * LookLoadedScene is called, later ones go through by themselves, and synchronous ones switch
 * within the call. A scene switch brings a new loader, so the tests ask localLC again instead of
 * calling through a pointer kept from the old scene.
 */
#include "settings/LoadControl.h"

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/scene/Engine.h"
#include "platform/xr/XRSettings.h"

namespace orbek {
namespace {

// The game's three scenes, each with its own loading component.
class LoadControlTest : public ::testing::Test {
 protected:
  LoadControlTest() {
    for (const char* name : {"Awake", "StartMenu", "Game"})
      engine.scenes().registerScene(name, [](Engine& e, Scene& s) {
        e.createObject("Loader", &s).addComponent<LoadControl>();
      });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.advanceFrame(1.0f / 60);
  }
  std::string scene() { return engine.scenes().activeSceneName(); }
  Engine engine;
};

TEST_F(LoadControlTest, TheFirstAsynchronousLoadWaitsAtNinetyPercentForLookLoadedScene) {
  ASSERT_TRUE(engine.scenes().loadScene("StartMenu"));
  LoadControl* menu = LoadControl::localLC();
  ASSERT_NE(menu, nullptr);
  menu->startLoad_game();
  frames(30);
  EXPECT_EQ(scene(), "StartMenu");
  EXPECT_EQ(menu->asyncOer->progress, 0.9f);
  EXPECT_TRUE(LoadControl::WaitLoad());

  menu->LookLoadedScene();  // the menu's start control
  frames(2);
  EXPECT_EQ(scene(), "Game");
  EXPECT_FALSE(LoadControl::WaitLoad());
  EXPECT_NE(LoadControl::localLC(), menu);  // the game scene's own loader serves now
}

// The restart after a lost run: no outside call is needed any more.
TEST_F(LoadControlTest, LaterAsynchronousLoadsActivateAsSoonAsTheyReachNinetyPercent) {
  engine.scenes().loadScene("StartMenu");
  LoadControl::localLC()->startLoad_game();
  frames(5);
  LoadControl::localLC()->LookLoadedScene();
  frames(2);
  ASSERT_EQ(scene(), "Game");
  // The old and the new scene are both called "Game", so the name cannot show the switch; a
  // different loader object does.
  SceneObject* firstGameLoader = engine.findObject("Loader");

  LoadControl::StartLoad_Game();
  int framesTaken = 0;
  // The cap of 20 frames ends the loop if the load never activates, and the check on framesTaken
  // then fails instead of the test hanging.
  while (engine.findObject("Loader") == firstGameLoader && framesTaken < 20) {
    frames(1);
    ++framesTaken;
  }
  EXPECT_EQ(scene(), "Game");
  EXPECT_LT(framesTaken, 20);
  EXPECT_LE(framesTaken, engine.settings().asyncLoadFrames + 2);
}

TEST_F(LoadControlTest, SynchronousLoadsSwitchAtOnceAndKeepTheMenuFlag) {
  engine.scenes().loadScene("Game");
  LoadControl::MenuLoaded(true);
  LoadControl::LoadMenu();
  EXPECT_EQ(scene(), "StartMenu");
  EXPECT_TRUE(LoadControl::MenuLoaded());
  LoadControl::LoadAwake();
  EXPECT_EQ(scene(), "Awake");
}

TEST_F(LoadControlTest, ALoadThatFailsEndsTheSequenceInsteadOfWaitingForever) {
  engine.scenes().loadScene("StartMenu");
  LoadControl* menu = LoadControl::localLC();
  // No scene of this name is registered by the fixture, so the load must fail; the menu scene
  // stays, and its loader can still be read below.
  menu->StartCoruntineLoad("Nowhere");
  frames(10);
  EXPECT_TRUE(menu->asyncOer->failed);
  EXPECT_EQ(scene(), "StartMenu");
}

TEST_F(LoadControlTest, CreationSwitchesTheEnginesXROffAndExitQuits) {
  // Switched on first, so the false below can only come from loading the scene.
  XRSettings::setEnabled(true);
  engine.scenes().loadScene("Awake");
  EXPECT_FALSE(XRSettings::enabled());
  EXPECT_FALSE(LoadControl::MenuLoaded());
  LoadControl::localLC()->Exit();
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace orbek
