// The consent screen as the content ships it (content/scenes/PrivacyPolicy.json): the launch
// sequence with no stored answer, a withdrawn and a given consent; the check box and the accept
// button; the policy link; forgetting the answer.
#include "services/PrivacyPolicyController.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClickInFrame.h"

#include "calibration/CalibrationFlowComponents.h"
#include "menu/MenuComponents.h"
#include "platform/app/Application.h"
#include "platform/app/Permissions.h"
#include "platform/app/Preferences.h"
#include "platform/app/Screen.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ClassState.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiComponents.h"
#include "services/ServicesComponents.h"
#include "settings/SettingsComponents.h"

namespace orbek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kKey = "acceptedprivacy";

// The consent scene of the build, with a stand-in for the start-up scene it leads to.
class ConsentScreen {
 public:
  ConsentScreen() {
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    registerRenderComponents();
    registerAudioComponents();  // the camera rig's head is where the player hears from
    registerUiComponents();
    registerPhysicsComponents();
    registerSettingsComponents();
    registerCalibrationFlowComponents();
    registerMenuComponents();
    registerServicesComponents();
    Templates::add("BuildSettings",
                   SceneFile::parse(R"({"components": [{"type": "ORBEKSittings"}]})", "b.json"));
    SceneLoader::registerScene(engine.scenes(), "PrivacyPolicy");
    SceneLoader::registerSceneText(engine.scenes(), "Awake",
                                   R"({"objects": [{"name": "StartUp"}]})", "Awake.json");
  }

  // Loads the scene without running a frame, so a test can still look at or change things before
  // the launch sequence begins. A failed ASSERT leaves only this helper, not the calling test.
  void launch() {
    ASSERT_TRUE(engine.scenes().loadScene("PrivacyPolicy")) << engine.scenes().lastError();
    controller = engine.findComponent<PrivacyPolicyController>();
    ASSERT_NE(controller, nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.advanceFrame(kFrame);
  }
  bool windowShown() { return engine.activeScene().find("Window")->activeSelf(); }
  std::string scene() { return engine.scenes().activeSceneName(); }
  Button& accept() { return *engine.activeScene().find("Window/Accept")->getComponent<Button>(); }
  Button& consentLine() {
    return *engine.activeScene().find("Window/ConsentLine")->getComponent<Button>();
  }
  // Runs a whole frame as well, so a scene change caused by the click is complete when this
  // returns.
  bool click(Button& button) { return testing::clickInFrame(engine, button, kFrame); }
  Toggle& box() {
    return *engine.activeScene().find("Window/ConsentLine/Box")->getComponent<Toggle>();
  }

  Engine engine;
  // Null until launch() finds it; it belongs to the loaded scene, not to this class.
  PrivacyPolicyController* controller = nullptr;
};

TEST(PrivacyPolicyController, TheLaunchFollowsTheStoredAnswer) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool windowShown;
    const char* sceneAfter;
    ScreenOrientation orientation;
  };
  // Only a stored 1 counts as consent. A missing key, 0 and even 2 all keep the window up in
  // portrait, so a test for "not zero" in the controller would fail the last case.
  const Case cases[] = {
      {"never answered", std::nullopt, true, "PrivacyPolicy", ScreenOrientation::Portrait},
      {"withdrawn", 0, true, "PrivacyPolicy", ScreenOrientation::Portrait},
      {"given", 1, false, "Awake", ScreenOrientation::LandscapeLeft},
      {"anything else", 2, true, "PrivacyPolicy", ScreenOrientation::Portrait},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one process, so static state left by the case before is reset before the
    // next engine is built.
    ClassState::resetAll();
    // For nullopt the key is left unset, which is a different start from a stored 0.
    if (c.stored)
      Preferences::setInt(kKey, *c.stored);
    ConsentScreen screen;
    screen.launch();
    screen.frames(6);
    EXPECT_EQ(screen.scene(), c.sceneAfter);
    // The window can be looked up only if the consent scene is still the active one.
    if (std::string(c.sceneAfter) == "PrivacyPolicy") {
      EXPECT_EQ(screen.windowShown(), c.windowShown);
    }
    EXPECT_EQ(Screen::orientation(), c.orientation);
  }
}

TEST(PrivacyPolicyController, AsksForTheMissingPermissionsOneFrameApart) {
  // Taken away before the launch, because the first request already goes out in the first frame.
  Permissions::setGranted(Permissions::kExternalStorageWrite, false);
  Permissions::setGranted(Permissions::kExternalStorageRead, false);
  Permissions::setGranted(Permissions::kCoarseLocation, false);
  ConsentScreen screen;
  screen.launch();
  const std::vector<std::string> all = {Permissions::kExternalStorageWrite,
                                        Permissions::kExternalStorageRead,
                                        Permissions::kCoarseLocation};
  // The first request goes out with the scene's first frame, each next one a frame later, and
  // the window follows the frame after the last, whatever the answers were.
  for (size_t asked = 1; asked <= all.size(); ++asked) {
    screen.frames(1);
    // Compares the whole list so far, so order and repeats count too: after frame 2 it must be
    // exactly the two storage permissions, write before read.
    EXPECT_EQ(Permissions::requestedPermissions(),
              std::vector<std::string>(all.begin(), all.begin() + asked));
    EXPECT_FALSE(screen.windowShown());
  }
  screen.frames(1);
  EXPECT_TRUE(screen.windowShown());
}

TEST(PrivacyPolicyController, GrantedPermissionsAreNotAskedForAgain) {
  ConsentScreen screen;
  screen.launch();
  // With nothing to ask for, the window is up after one frame, against four when three permissions
  // are missing.
  screen.frames(1);
  EXPECT_TRUE(Permissions::requestedPermissions().empty());
  EXPECT_TRUE(screen.windowShown());
}

TEST(PrivacyPolicyController, TheAcceptButtonWorksOnlyWhileTheBoxIsTicked) {
  ConsentScreen screen;
  screen.launch();
  screen.frames(2);
  EXPECT_FALSE(screen.click(screen.accept()));  // unticked: nothing happens
  EXPECT_EQ(screen.scene(), "PrivacyPolicy");

  // One click on the line changes both the box and the accept button. Clicking twice checks that
  // the button is switched off again as well as on.
  ASSERT_TRUE(screen.click(screen.consentLine()));
  EXPECT_TRUE(screen.box().isOn());
  EXPECT_TRUE(screen.accept().interactable());
  ASSERT_TRUE(screen.click(screen.consentLine()));
  EXPECT_FALSE(screen.box().isOn());
  EXPECT_FALSE(screen.accept().interactable());
  // The box itself does not take the click: only its line keeps box and button in step.
  EXPECT_FALSE(screen.box().toggle());

  ASSERT_TRUE(screen.click(screen.consentLine()));
  ASSERT_TRUE(screen.click(screen.accept()));
  EXPECT_EQ(screen.scene(), "Awake");
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  // Kept for the next launch, as a restart reads it.
  Preferences::load();
  // The default of -1 tells a key that was never saved from a stored 0.
  EXPECT_EQ(Preferences::getInt(kKey, -1), 1);
}

// Follows one stored answer from 1 to 0 to no key at all, reloading the preferences after each
// change so that the saved values are checked and not just those in memory.
TEST(PrivacyPolicyController, WithdrawingAndForgettingTheAnswer) {
  Preferences::setInt(kKey, 1);
  Preferences::save();
  ConsentScreen screen;
  // Loaded without launch() and without running a frame: with a stored 1, the launch sequence
  // would move on to Awake and the controller would no longer be on screen to be called.
  ASSERT_TRUE(screen.engine.scenes().loadScene("PrivacyPolicy"));
  PrivacyPolicyController& controller = *screen.engine.findComponent<PrivacyPolicyController>();
  controller.WithdrawConsent();
  EXPECT_TRUE(screen.windowShown());
  Preferences::load();
  EXPECT_EQ(Preferences::getInt(kKey, -1), 0);

  controller.DeleteKey();
  Preferences::load();
  EXPECT_FALSE(Preferences::hasKey(kKey));
  // A restart after forgetting is a first launch: the window again.
  ConsentScreen again;
  // A second engine that shares only the static preferences with the first, as a restarted game
  // would.
  again.launch();
  again.frames(2);
  EXPECT_TRUE(again.windowShown());
}

TEST(PrivacyPolicyController, ThePolicyLinkOpensTheShippedPage) {
  ConsentScreen screen;
  screen.launch();
  screen.frames(2);
  ASSERT_TRUE(
      screen.click(*screen.engine.activeScene().find("Window/Policy")->getComponent<Button>()));
  ASSERT_EQ(Application::openedURLs().size(), 1u);
  const auto page = std::filesystem::canonical(ContentDirectory::get() / "privacy/policy.html");
  EXPECT_EQ(Application::openedURLs().front(), "file://" + page.string());
}

// Only pages inside the content folder, or web addresses, are opened; whatever leads out of
// the folder is refused, and so is a page that is not there.
TEST(PrivacyPolicyController, ThePolicyAddressStaysInsideTheContentOrOnTheWeb) {
  struct Case {
    const char* address;
    bool opened;
  } cases[] = {
      {"privacy/policy.html", true},
      {"privacy/../privacy/policy.html", true},
      {"https://example.org/privacy", true},
      {"../README.md", false},
      {"privacy/../../CMakeLists.txt", false},
      {"/etc/passwd", false},
      {"file:///etc/passwd", false},
      {"privacy/missing.html", false},
      {"privacy", false},
  };
  ConsentScreen screen;
  screen.launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const size_t before = Application::openedURLs().size();
    screen.controller->privacyPolicyURL = c.address;
    screen.controller->ShowPrivacyPolicy();
    EXPECT_EQ(Application::openedURLs().size(), before + (c.opened ? 1 : 0));
  }
}

TEST(PrivacyPolicyController, TheScreenFadesInFromBlackOverASecond) {
  ConsentScreen screen;
  screen.launch();
  CanvasGroup& black = *screen.engine.activeScene().find("Fade")->getComponent<CanvasGroup>();
  // 30 frames of 1/60 s are half a second, so the black is half gone. The tolerance of 0.02 is a
  // little more than the 0.017 that one frame changes.
  screen.frames(30);
  EXPECT_NEAR(black.alpha(), 0.5f, 0.02f);
  // 61 frames in all, one more than a second, so rounding in the summed frame times cannot leave
  // the fade just short. The alpha must then be exactly 0, not merely close to it.
  screen.frames(31);
  EXPECT_EQ(black.alpha(), 0.0f);
}

}  // namespace
}  // namespace orbek
