/*
 * Checks when the Back control takes effect on each platform and which action it runs.
 * BackKeyScene builds a small game with a settings asset, a menu scene that counts its loads and a
 * game scene holding AndroidInput. Tests inject the key or the headset button, let physics steps
 * pass while it is held, and read the load count and the active scene. On CardBoard the action
 * runs on the way down; on Oculus it runs on release, and only if the hold was short enough.
 */
#include "menu/AndroidInput.h"

#include <gtest/gtest.h>

#include "RigScene.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "settings/LoadControl.h"

namespace orbek {
namespace {

using Platform = ORBEKSittings::PlatformMode;
using Events = AndroidInput::ButtonEvents;

// Which Back control the player uses: the phone's key (Escape on the desktop) or the
// headset's button.
enum class BackControl { Key, HeadsetButton, Both };

// A game scene with the Back-key component; the menu scene counts how often it is loaded.
struct BackKeyScene : testing::FreshProcess {
  // The order matters: the platform is set and the settings are initialised before the game scene
  // loads, so the choice is in place when AndroidInput is created. The menu scene's builder
  // captures this object, which therefore has to stay where it was constructed.
  BackKeyScene(Platform platform, Events events) {
    engine.system<InputSystem>();
    auto* asset = engine.createObject("Settings").addComponent<ORBEKSittings>();
    asset->PlatformGame = platform;
    asset->Inicializate();
    engine.scenes().registerScene(LoadControl::kMenuScene, [this](Engine& e, Scene& s) {
      ++menuLoads;
      e.createObject("Loader", &s).addComponent<LoadControl>();
    });
    // The events value is captured by copy because the builder outlives the constructor's
    // parameter.
    engine.scenes().registerScene(LoadControl::kGameScene, [events](Engine& e, Scene& s) {
      e.createObject("Loader", &s).addComponent<LoadControl>();
      e.createObject("Back", &s).addComponent<AndroidInput>()->buttonEvents = events;
    });
    engine.scenes().loadScene(LoadControl::kGameScene);
  }

  // Sends one edge, down or up, to the chosen control. Both injects the two edges before the same
  // frame, so they arrive together.
  void back(BackControl control, bool down) {
    if (control != BackControl::HeadsetButton)
      Input::injectKey(KeyCode::Escape, down);
    if (control != BackControl::Key)
      Input::injectHeadsetButton(HeadsetButton::Back, down);
    engine.advanceFrame(0.0f);  // the input takes effect; no physics step in this frame
  }

  // A press held for `steps` physics steps, then released.
  void press(BackControl control, int steps) {
    back(control, true);
    engine.runPhysicsSteps(steps);
    back(control, false);
  }

  // Looked up on each call instead of being stored, because loading the menu replaces the scene
  // that holds the component.
  AndroidInput* backKey() const { return engine.findComponent<AndroidInput>(); }

  Engine engine;
  int menuLoads = 0;
};

// One press and the menu loads expected right after the down edge and again after the release. The
// second count is a running total, so 1 and 1 means that the release added nothing.
struct PressCase {
  const char* name;
  Platform platform;
  BackControl control;
  int heldSteps;
  int menuLoadsOnDown;
  int menuLoadsAfterRelease;
};

TEST(AndroidInputTest, BackKeyTimingOnBothPlatforms) {
  const PressCase cases[] = {
      {"phone key acts on the way down", Platform::CardBoard, BackControl::Key, 0, 1, 1},
      {"phone key held long still acts once", Platform::CardBoard, BackControl::Key, 200, 1, 1},
      {"headset button on cardboard acts on down", Platform::CardBoard, BackControl::HeadsetButton,
       10, 1, 1},
      {"key and button together act once", Platform::CardBoard, BackControl::Both, 3, 1, 1},
      {"oculus short press acts on release", Platform::Oculus, BackControl::HeadsetButton, 10, 0,
       1},
      {"oculus press of exactly the limit acts", Platform::Oculus, BackControl::HeadsetButton,
       AndroidInput::kLongestShortPress, 0, 1},
      {"oculus press one step too long does nothing", Platform::Oculus, BackControl::HeadsetButton,
       AndroidInput::kLongestShortPress + 1, 0, 0},
      {"oculus escape key is timed the same", Platform::Oculus, BackControl::Key, 36, 0, 0},
      {"oculus press without any step acts", Platform::Oculus, BackControl::Key, 0, 0, 1},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene per case starts the load count at zero and leaves no held key from the case
    // before.
    BackKeyScene scene(c.platform, Events::loadMenu);
    scene.back(c.control, true);
    EXPECT_EQ(scene.menuLoads, c.menuLoadsOnDown);
    // Where the press has already loaded the menu, the game scene's component is gone, so its
    // fields are read only in the other branch.
    if (c.menuLoadsOnDown == 0) {
      EXPECT_TRUE(scene.backKey()->press);
      scene.engine.runPhysicsSteps(c.heldSteps);
      // The hold is measured in physics steps, not seconds: ten steps held give exactly 10. The
      // frame that delivers the input adds none.
      EXPECT_EQ(scene.backKey()->t, c.heldSteps);
    } else {
      scene.engine.runPhysicsSteps(c.heldSteps);
    }
    // In the cases that acted on the way down, this release arrives in the menu scene and must not
    // load it a second time.
    scene.back(c.control, false);
    EXPECT_EQ(scene.menuLoads, c.menuLoadsAfterRelease);
    EXPECT_EQ(scene.engine.scenes().activeSceneName(),
              c.menuLoadsAfterRelease ? LoadControl::kMenuScene : LoadControl::kGameScene);
  }
}

TEST(AndroidInputTest, AfterALongOculusPressTheNextShortOneStillCounts) {
  BackKeyScene scene(Platform::Oculus, Events::loadMenu);
  // Fifty steps is over the limit, so the release does nothing except clear the pressed flag and
  // the count. A count left at 50 would make the next short press look long too.
  scene.press(BackControl::HeadsetButton, 50);
  EXPECT_EQ(scene.menuLoads, 0);
  EXPECT_FALSE(scene.backKey()->press);
  EXPECT_EQ(scene.backKey()->t, 0);
  scene.engine.runPhysicsSteps(20);  // not pressed: nothing is counted
  EXPECT_EQ(scene.backKey()->t, 0);
  scene.press(BackControl::HeadsetButton, 10);
  EXPECT_EQ(scene.menuLoads, 1);
}

TEST(AndroidInputTest, TheConfiguredActionRuns) {
  // A short press, down and up, satisfies both timing rules, so the same expectations hold on
  // either platform.
  for (Platform platform : {Platform::CardBoard, Platform::Oculus}) {
    SCOPED_TRACE(static_cast<int>(platform));
    {
      // The inner blocks end the first scene before the second is built, which must then start
      // without the first one's quit request.
      BackKeyScene scene(platform, Events::exit);
      scene.press(BackControl::Key, 5);
      EXPECT_TRUE(Application::quitRequested());
      EXPECT_EQ(scene.menuLoads, 0);
    }
    {
      BackKeyScene scene(platform, Events::none);
      scene.press(BackControl::Key, 5);
      EXPECT_FALSE(Application::quitRequested());
      EXPECT_EQ(scene.menuLoads, 0);
      EXPECT_EQ(scene.engine.scenes().activeSceneName(), LoadControl::kGameScene);
    }
  }
}

}  // namespace
}  // namespace orbek
