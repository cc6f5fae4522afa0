/*
 * Checks which camera rig CamPlatformManager sets up for a platform and how the view switches
 * between stereo and single. RigScene prepares an engine with the platform and the stored headset
 * flag, and addManager then creates the manager, after which its static accessors can be used. On
 * CardBoard the view is either two eye cameras or one main camera, and portrait orientation forces
 * the single one. On Oculus the one main camera stays on in each case. Later tests cover rendered
 * views, head tracking, calls by name from scene data and repeated scene loads.
 */
#include "menu/CamPlatformManager.h"

#include <gtest/gtest.h>

#include "RigScene.h"
#include "calibration/SensorOrGVR.h"
#include "platform/app/Screen.h"
#include "platform/core/Maths.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

namespace orbek {
namespace {

using testing::RigScene;
using Platform = ORBEKSittings::PlatformMode;

// A platform and stored flag, with the view they should give: whether the head's own camera is
// enabled and whether the manager reports stereo.
struct RigCase {
  const char* name;
  Platform platform;
  bool storedVR;
  bool mainEnabled;
  bool stereo;
};

TEST(CamPlatformManagerTest, TheBuildsRigShowsTheViewTheStoredFlagAsks) {
  // On CardBoard the main camera and stereo are opposites, since the eye cameras take over from
  // it. On Oculus the flag changes neither column.
  const RigCase cases[] = {
      {"cardboard, headset mode on", Platform::CardBoard, true, false, true},
      {"cardboard, headset mode off", Platform::CardBoard, false, true, false},
      {"oculus, headset mode on", Platform::Oculus, true, true, false},
      {"oculus, headset mode off", Platform::Oculus, false, true, false},
  };
  for (const RigCase& c : cases) {
    SCOPED_TRACE(c.name);
    RigScene scene(c.platform, c.storedVR);
    CamPlatformManager& cpm = scene.addManager();

    EXPECT_EQ(CamPlatformManager::localCPM(), &cpm);
    Camera* head = CamPlatformManager::getMainCam();
    // The head is dereferenced from here on, so a missing camera has to stop the test.
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(CamPlatformManager::getRatatedHead(), &head->object());
    EXPECT_EQ(head->enabled(), c.mainEnabled);
    EXPECT_EQ(CamPlatformManager::SteroMode(), c.stereo);
    if (c.platform == Platform::CardBoard) {
      ASSERT_NE(cpm.sensorOrGVR, nullptr);
      EXPECT_EQ(cpm.ActualTransform->name(), "CardBoardCamRig(Clone)");
      // The eyes are switched through their objects' active state, whereas the main camera is
      // switched through its enabled flag.
      EXPECT_EQ(cpm.sensorOrGVR->LeftEye()->object().activeSelf(), c.storedVR);
      EXPECT_EQ(cpm.sensorOrGVR->RightEye()->object().activeSelf(), c.storedVR);
    } else {
      // The Oculus rig has no SensorOrGVR, so code that works with the eyes has to cope with a
      // null pointer here.
      EXPECT_EQ(cpm.sensorOrGVR, nullptr);
      EXPECT_EQ(cpm.ActualTransform->name(), "OculusCamRig(Clone)");
      EXPECT_EQ(head->object().name(), "CenterEyeAnchor");
    }
    EXPECT_EQ(ORBEKData::vrMode(), c.storedVR);  // only read
  }
}

TEST(CamPlatformManagerTest, TheRigHangsAtTheManagerAndTheHudMovesWithTheHead) {
  for (Platform platform : {Platform::CardBoard, Platform::Oculus}) {
    SCOPED_TRACE(static_cast<int>(platform));
    RigScene scene(platform);
    SceneObject& hud = scene.engine.createObject("HUD");
    // The HUD gets its world position before the manager exists, which gives the later check a
    // known place to compare with.
    hud.node().setPosition({0.0f, 1.5f, 4.0f});
    CamPlatformManager& cpm = scene.addManager(&hud);

    Node& rig = cpm.ActualTransform->node();
    EXPECT_EQ(rig.parent(), &cpm.node());
    EXPECT_EQ(rig.localPosition(), glm::vec3(0.0f));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with one.
    EXPECT_NEAR(glm::abs(glm::dot(rig.rotation(), RigScene::kManagerRotation())), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(rig.position(), RigScene::kManagerPosition), 0.0f, 1e-5f);

    Node& head = CamPlatformManager::getRatatedHead()->node();
    EXPECT_EQ(hud.node().parent(), &head);
    // Hanging the HUD under the head changes its parent but must keep its world position, or the
    // HUD would jump when the rig appears.
    EXPECT_NEAR(glm::distance(hud.node().position(), glm::vec3(0.0f, 1.5f, 4.0f)), 0.0f, 1e-4f);

    // The head turns: the HUD turns with it.
    head.setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    // A 30 degree turn moves a point at distance r from the axis by 2 r sin 15°, about 0.52 r, so
    // a HUD roughly one unit or more from the axis passes this threshold.
    EXPECT_GT(glm::distance(hud.node().position(), glm::vec3(0.0f, 1.5f, 4.0f)), 0.5f);
  }
}

// A rig supplied beforehand replaces the platform's template: nothing is cloned, and the rig keeps
// its own parent and position. The main camera is then found in a child of that rig.
TEST(CamPlatformManagerTest, APresetRigIsUsedUnchanged) {
  RigScene scene(Platform::CardBoard);
  SceneObject& own = scene.engine.createObject("OwnRig");
  own.node().setPosition({5.0f, 0.0f, 0.0f});
  SceneObject& eye = scene.engine.createObject("Eye");
  eye.node().setParent(&own.node());
  auto* camera = eye.addComponent<Camera>();
  CamPlatformManager& cpm = scene.addManager(nullptr, &own);

  EXPECT_EQ(cpm.ActualTransform, &own);
  EXPECT_EQ(own.node().parent(), nullptr);
  EXPECT_EQ(own.node().position(), glm::vec3(5.0f, 0.0f, 0.0f));
  // This rig has a plain camera and no eye pair, so there is nothing for the stereo switch to work
  // on.
  EXPECT_EQ(cpm.sensorOrGVR, nullptr);
  EXPECT_EQ(scene.engine.findObject("CardBoardCamRig(Clone)"), nullptr);
  EXPECT_EQ(CamPlatformManager::getMainCam(), camera);
  CamPlatformManager::VRMode(true);  // no eyes to switch: the one view stays on
  EXPECT_TRUE(camera->enabled());
}

TEST(CamPlatformManagerTest, PortraitThenBackToLandscapeWithHeadsetModeOffStaysInSingleView) {
  RigScene scene(Platform::CardBoard, /*storedVR=*/false);
  scene.addManager();
  CamPlatformManager::SetPortraitScreen();
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_FALSE(CamPlatformManager::SteroMode());
  // ReBackMode goes back to what the stored flag asks for, not simply to stereo. With the flag
  // off, landscape returns and the single view stays.
  CamPlatformManager::ReBackMode();
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_FALSE(CamPlatformManager::SteroMode());
}

TEST(CamPlatformManagerTest, PortraitLeavesStereoAndLandscapeReturnsToItWithHeadsetModeOn) {
  RigScene scene(Platform::CardBoard, /*storedVR=*/true);
  scene.addManager();
  // Without stereo at the start, the check after portrait would pass even if SetPortraitScreen
  // left the view alone.
  ASSERT_TRUE(CamPlatformManager::SteroMode());
  CamPlatformManager::SetPortraitScreen();
  EXPECT_FALSE(CamPlatformManager::SteroMode());
  // SetLandscape restores stereo by itself; no separate VRMode call is needed after portrait.
  CamPlatformManager::SetLandscape();
  EXPECT_TRUE(CamPlatformManager::SteroMode());
}

TEST(CamPlatformManagerTest, TogglingTheViewTwiceReturnsToTheFirstAndKeepsTheStoredFlag) {
  RigScene scene(Platform::CardBoard, /*storedVR=*/true);
  CamPlatformManager& cpm = scene.addManager();
  // The toggle works on the current view only. The stored flag is still true at the end, so
  // switching here does not change what the next scene starts with.
  cpm.Set_VR_NoVR_Mode();
  EXPECT_FALSE(CamPlatformManager::SteroMode());
  EXPECT_FALSE(cpm.sensorOrGVR->LeftEye()->object().activeSelf());
  cpm.Set_VR_NoVR_Mode();
  EXPECT_TRUE(CamPlatformManager::SteroMode());
  EXPECT_TRUE(ORBEKData::vrMode());
}

TEST(CamPlatformManagerTest, WithoutAManagerTheViewSwitchDoesNothingAndOrientationStillWorks) {
  RigScene scene(Platform::CardBoard);
  CamPlatformManager& cpm = scene.addManager();
  scene.engine.destroy(cpm.object());
  // Destruction is deferred, so the flush is needed before the static accessors can be expected to
  // report that the manager is gone.
  scene.engine.flushDestroyed();
  EXPECT_EQ(CamPlatformManager::localCPM(), nullptr);
  EXPECT_EQ(CamPlatformManager::getMainCam(), nullptr);
  EXPECT_FALSE(CamPlatformManager::SteroMode());
  // With no manager this call has to return quietly, while the portrait call after it must still
  // turn the screen.
  CamPlatformManager::VRMode(true);
  CamPlatformManager::SetPortraitScreen();
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

// What reaches the screen: two half-screen eye views in stereo, one full view otherwise.
TEST(CamPlatformManagerTest, TheRendererDrawsTheEyesSideBySideOrTheSingleView) {
  RigScene scene(Platform::CardBoard, /*storedVR=*/true);
  auto& render = scene.engine.system<RenderSystem>();
  // The eye rectangles are derived from this width: 1280 / 2 = 640, so the left eye covers columns
  // 0 to 639 and the right one starts at 640.
  render.setScreenSize(1280, 720);
  CamPlatformManager& cpm = scene.addManager();
  // The view count describes the last drawn frame, so a frame has to run after each switch before
  // it is read.
  scene.engine.advanceFrame(1.0f / 60);
  EXPECT_EQ(render.lastFrameStats().views, 2);
  EXPECT_EQ(cpm.sensorOrGVR->LeftEye()->pixelRect().x, 0);
  EXPECT_EQ(cpm.sensorOrGVR->LeftEye()->pixelWidth(), 640);
  EXPECT_EQ(cpm.sensorOrGVR->RightEye()->pixelRect().x, 640);
  EXPECT_EQ(cpm.sensorOrGVR->RightEye()->pixelWidth(), 640);

  cpm.Set_VR_NoVR_Mode();
  scene.engine.advanceFrame(1.0f / 60);
  EXPECT_EQ(render.lastFrameStats().views, 1);
  // The single camera takes the full width again, not the half that an eye had.
  EXPECT_EQ(CamPlatformManager::getMainCam()->pixelWidth(), 1280);
}

TEST(CamPlatformManagerTest, TheOculusRigKeepsItsOneViewWhateverTheHeadsetFlag) {
  RigScene scene(Platform::Oculus, /*storedVR=*/true);
  auto& render = scene.engine.system<RenderSystem>();
  CamPlatformManager& cpm = scene.addManager();
  // Both calls would change or restore stereo on the CardBoard rig. Here they must leave one drawn
  // view and an enabled main camera, even with the stored flag on.
  cpm.Set_VR_NoVR_Mode();
  CamPlatformManager::SetLandscape();
  scene.engine.advanceFrame(1.0f / 60);
  EXPECT_EQ(render.lastFrameStats().views, 1);
  EXPECT_TRUE(CamPlatformManager::getMainCam()->enabled());
}

TEST(CamPlatformManagerTest, OnBothRigsTheHeadCameraTurnsWithTheHeadset) {
  // Pitch and yaw are both non-zero, so swapped axes or a wrong sign in the conversion would show
  // up as a large angle.
  const glm::quat head = math::euler(-10.0f, 45.0f, 0.0f);
  for (Platform platform : {Platform::CardBoard, Platform::Oculus}) {
    SCOPED_TRACE(static_cast<int>(platform));
    RigScene scene(platform);
    // The input system is requested before the reading is injected, so that the frame below can
    // pass the reading on to the head.
    scene.engine.system<InputSystem>();
    scene.addManager();
    GyroscopeReading reading;
    // The wanted head pose is converted into the attitude a device would report, so the input path
    // has to turn it back to give the same rotation.
    reading.attitude = DeviceAxes::attitudeFromHead(head);
    Input::injectGyroscope(reading);
    scene.engine.advanceFrame(1.0f / 60);
    const Node& camera = CamPlatformManager::getRatatedHead()->node();
    EXPECT_LT(math::angle(camera.localRotation(), head), 0.01f);
    // The headset drives only the local rotation. In the world the manager's own rotation comes
    // first, so the expected value is manager times head, in that order.
    EXPECT_LT(math::angle(camera.rotation(), RigScene::kManagerRotation() * head), 0.01f);
  }
}

// The VR on/off control and the consent screen's orientation changes, as scene data binds them.
TEST(CamPlatformManagerTest, SceneControlsReachTheViewAndOrientationSwitches) {
  RigScene scene(Platform::CardBoard, /*storedVR=*/true);
  CamPlatformManager& cpm = scene.addManager();
  // Calls go by method name, as scene data makes them, so renaming a method without its
  // registration would fail here even though the C++ calls still compile. The instance is passed
  // for the static methods too.
  ComponentRegistry::invoke(cpm, "VRMode", false);
  EXPECT_FALSE(CamPlatformManager::SteroMode());
  ComponentRegistry::invoke(cpm, "VRMode", true);
  EXPECT_TRUE(CamPlatformManager::SteroMode());
  ComponentRegistry::invoke(cpm, "SetPortraitScreen");
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_FALSE(CamPlatformManager::SteroMode());
  ComponentRegistry::invoke(cpm, "SetLandscape");
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(CamPlatformManager::SteroMode());
  ComponentRegistry::invoke(cpm, "SetPortraitScreen");
  // The stored flag is on in this scene, so ReBackMode ends in stereo; with the flag off it would
  // stay in the single view.
  ComponentRegistry::invoke(cpm, "ReBackMode");
  EXPECT_TRUE(CamPlatformManager::SteroMode());
  ComponentRegistry::invoke(cpm, "Set_VR_NoVR_Mode");
  EXPECT_FALSE(CamPlatformManager::SteroMode());
}

// The manager as scene data has it, behind the start-up component that registers the asset.
constexpr const char* kMenuScene = R"({"objects": [
  {"template": "OculusSettings", "name": "Settings"},
  {"name": "Start", "components": [{"type": "SetStartSettings", "fields": {"TS": "Settings"}}]},
  {"name": "HUD"},
  {"name": "CamManager", "transform": {"position": [0, 1.6, 0]},
   "components": [{"type": "CamPlatformManager", "fields": {
     "PerfabCardCam": "CardBoardCamRig", "PerfabGearCam": "OculusCamRig", "HUD": "HUD"}}]}
]})";

TEST(CamPlatformManagerTest, EachLoadOfASceneGetsItsOwnRig) {
  RigScene scene(Platform::CardBoard);
  scene.engine.destroy(*scene.engine.findObject("Settings"));  // the scene brings its own
  SceneLoader::registerSceneText(scene.engine.scenes(), "StartMenu", kMenuScene, "menu.json");
  // The second pass loads the same scene over the first, which shows whether a manager, rig or
  // static pointer from the earlier load survives.
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    ASSERT_TRUE(scene.engine.scenes().loadScene("StartMenu")) << scene.engine.scenes().lastError();
    CamPlatformManager* cpm = CamPlatformManager::localCPM();
    ASSERT_NE(cpm, nullptr);
    EXPECT_EQ(cpm->object().scene().name(), "StartMenu");
    // Exactly one manager means that the previous load's manager went away with its scene.
    EXPECT_EQ(scene.engine.findComponents<CamPlatformManager>().size(), 1u);
    // The fixture was built for CardBoard, but the scene's own settings asset selects Oculus, so
    // the rig must follow the asset that the scene registers.
    EXPECT_EQ(cpm->ActualTransform->name(), "OculusCamRig(Clone)");
    // The rig has to belong to the manager's scene so that unloading the scene removes both
    // together.
    EXPECT_EQ(&cpm->ActualTransform->scene(), &cpm->object().scene());
    EXPECT_EQ(scene.engine.findObject("HUD")->node().parent(),
              &CamPlatformManager::getRatatedHead()->node());
  }
}

}  // namespace
}  // namespace orbek
