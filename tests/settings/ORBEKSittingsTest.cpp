#include "settings/ORBEKSittings.h"

#include <gtest/gtest.h>

#include "platform/app/Preferences.h"
#include "platform/app/Screen.h"
#include "platform/core/ClassState.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/xr/XRSettings.h"
#include "settings/ORBEKData.h"
#include "settings/SetStartSettings.h"
#include "settings/SettingsComponents.h"
#include "tracking/TrackingLoader.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;
using Platform = ORBEKSittings::PlatformMode;

// A start-up scene: the build's asset and the component that registers it and decides.
ORBEKSittings* buildStartUp(Engine& engine, Platform platform = Platform::CardBoard) {
  auto* asset = engine.createObject("Settings").addComponent<ORBEKSittings>();
  asset->PlatformGame = platform;
  // Made inactive so that its reference is set before its creation hook, as a load does it.
  SceneObject& start = engine.createObject("Start");
  start.setActive(false);
  start.addComponent<SetStartSettings>()->TS = asset;
  start.setActive(true);
  return asset;
}

TEST(SetStartSettings, DecidesTheModeFromTheGyroscopeAndTheTrackingStartUp) {
  struct Case {
    std::string name;
    bool gyro;
    TrackingInitState tracking;
    Mode mode;
    bool vrModeAfter;  // "VRMode" starts on
  };
  const Case cases[] = {
      {"gyroscope and a working sensor", true, TrackingInitState::INIT_OK, Mode::Sensor, true},
      {"no gyroscope, working sensor", false, TrackingInitState::INIT_OK, Mode::Phone, false},
      {"gyroscope, tracking manager not installed", true,
       TrackingInitState::INIT_TRACKING_MANAGER_NOT_INSTALLED, Mode::Phone, true},
      {"gyroscope, no start-up answered", true, TrackingInitState::INIT_TRACKING_NOT_SUPPORTED,
       Mode::Phone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassState::resetAll();
    Input::injectSupportsGyroscope(c.gyro);
    TrackingLoader::initState = c.tracking;
    Engine engine;
    engine.system<InputSystem>();  // the injected gyroscope answer is read with the frame's input
    ORBEKSittings* asset = buildStartUp(engine);
    EXPECT_EQ(ORBEKSittings::localTS(), asset);  // registered at creation
    EXPECT_FALSE(ORBEKSittings::INI());
    engine.advanceFrame(0.016f);
    EXPECT_TRUE(ORBEKSittings::INI());
    EXPECT_EQ(ORBEKSittings::modeGame(), c.mode);
    EXPECT_EQ(ORBEKSittings::haveGyro(), c.gyro);
    EXPECT_EQ(ORBEKSittings::GetScaleTarget(), c.mode == Mode::Sensor ? 1.0f : 0.5f);
    EXPECT_EQ(ORBEKData::vrMode(), c.vrModeAfter);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    EXPECT_FALSE(XRSettings::enabled());
  }
}

// Entering the start-up scene again: the first asset and the decision stay.
TEST(SetStartSettings, ASecondStartUpRegistersAndDecidesNothing) {
  Input::injectSupportsGyroscope(true);
  TrackingLoader::initState = TrackingInitState::INIT_OK;
  Engine engine;
  ORBEKSittings* first = buildStartUp(engine, Platform::Oculus);
  engine.advanceFrame(0.016f);
  ASSERT_EQ(ORBEKSittings::modeGame(), Mode::Sensor);

  TrackingLoader::initState = TrackingInitState::INIT_TRACKING_MANAGER_NOT_INSTALLED;
  XRSettings::setEnabled(true);
  buildStartUp(engine, Platform::CardBoard);
  engine.advanceFrame(0.016f);
  EXPECT_EQ(ORBEKSittings::localTS(), first);
  EXPECT_TRUE(ORBEKSittings::Oculus());
  EXPECT_EQ(ORBEKSittings::modeGame(), Mode::Sensor);
  EXPECT_FALSE(XRSettings::enabled());  // creation steps 1 and 2 repeat
}

// The records kept from earlier runs are read once, at the first start-up of the process; a
// later start-up keeps what this process has added since.
TEST(SetStartSettings, TheFirstStartUpReadsTheStoredRecordsOnce) {
  Preferences::setInt("MyScoreRecord", 900);
  Preferences::setInt("Crash_Trash", 7);
  Preferences::save();
  Engine engine;
  buildStartUp(engine);
  engine.advanceFrame(0.016f);
  EXPECT_EQ(ORBEKData::RecordScore(), 900);
  EXPECT_EQ(ORBEKData::Crash_Trash, 7);

  ORBEKData::Crash_Trash += 1;  // smashed in this run, not yet stored
  buildStartUp(engine);
  engine.advanceFrame(0.016f);
  EXPECT_EQ(ORBEKData::Crash_Trash, 8);
}

TEST(ORBEKSittings, AnAssetDestroyedIsReplacedByTheNextRegistration) {
  Engine engine;
  ORBEKSittings* first = buildStartUp(engine);
  engine.destroy(first->object());
  engine.flushDestroyed();
  EXPECT_EQ(ORBEKSittings::localTS(), nullptr);
  ORBEKSittings* second = buildStartUp(engine, Platform::Oculus);
  EXPECT_EQ(ORBEKSittings::localTS(), second);
}

TEST(ORBEKSittings, TheAssetSurvivesSceneLoads) {
  Engine engine;
  engine.scenes().registerScene("Awake", [](Engine& e, Scene& s) {
    auto* asset = e.createObject("Settings", &s).addComponent<ORBEKSittings>();
    e.createObject("Start", &s).addComponent<SetStartSettings>()->TS = asset;
  });
  engine.scenes().registerScene("StartMenu", [](Engine&, Scene&) {});
  ASSERT_TRUE(engine.scenes().loadScene("Awake"));
  ORBEKSittings* asset = ORBEKSittings::localTS();
  ASSERT_TRUE(engine.scenes().loadScene("StartMenu"));
  engine.advanceFrame(0.016f);
  EXPECT_EQ(ORBEKSittings::localTS(), asset);
  EXPECT_FALSE(asset->destroyed());
}

// Every scene that can start a run brings its own copy of the asset, as the shipped start-up
// and game scenes do; reloading the game again and again keeps only the first copy alive
// across loads, and each later copy goes with its scene.
TEST(ORBEKSittings, ReloadingAGameSceneKeepsOneAssetAcrossLoads) {
  constexpr int kReloads = 6;
  Engine engine;
  const auto withAsset = [](Engine& e, Scene& s) {
    auto* asset = e.createObject("Settings", &s).addComponent<ORBEKSittings>();
    e.createObject("Start", &s).addComponent<SetStartSettings>()->TS = asset;
  };
  engine.scenes().registerScene("Awake", withAsset);
  engine.scenes().registerScene("Game", withAsset);
  ASSERT_TRUE(engine.scenes().loadScene("Awake"));
  engine.advanceFrame(0.016f);
  ORBEKSittings* first = ORBEKSittings::localTS();
  ASSERT_EQ(engine.persistentScene().roots().size(), 1u);
  size_t objects = 0;
  for (int load = 0; load < kReloads; ++load) {
    SCOPED_TRACE(load);
    ASSERT_TRUE(engine.scenes().loadScene("Game"));
    engine.advanceFrame(0.016f);
    if (load == 0)
      objects = engine.objectCount();
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
    EXPECT_EQ(engine.objectCount(), objects);
    EXPECT_EQ(ORBEKSittings::localTS(), first);
    EXPECT_FALSE(first->destroyed());
  }
}

TEST(ORBEKSittings, DerivedPropertiesFollowModeAndPlatform) {
  struct Case {
    Mode mode;
    Platform platform;
    bool sensor, phone, cardboardSensor, cardboardPhone, oculusSensor, oculusPhone;
    float scale;
  };
  const Case cases[] = {
      {Mode::Sensor, Platform::CardBoard, true, false, true, false, false, false, 1.0f},
      {Mode::Phone, Platform::CardBoard, false, true, false, true, false, false, 0.5f},
      {Mode::Sensor, Platform::Oculus, true, false, false, false, true, false, 1.0f},
      {Mode::Phone, Platform::Oculus, false, true, false, false, false, true, 0.5f},
      // Set by hand only: neither mode, and the smaller scale.
      {Mode::unknow, Platform::CardBoard, false, false, false, false, false, false, 0.5f},
  };
  Engine engine;
  buildStartUp(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.platform));
    ORBEKSittings::modeGame(c.mode);
    ORBEKSittings::platformGame(c.platform);
    EXPECT_EQ(ORBEKSittings::Sensor(), c.sensor);
    EXPECT_EQ(ORBEKSittings::PhoneSensors(), c.phone);
    EXPECT_EQ(ORBEKSittings::CardBoard(), c.platform == Platform::CardBoard);
    EXPECT_EQ(ORBEKSittings::Oculus(), c.platform == Platform::Oculus);
    EXPECT_EQ(ORBEKSittings::CardBoard_And_Sensor(), c.cardboardSensor);
    EXPECT_EQ(ORBEKSittings::CardBoard_And_Phone(), c.cardboardPhone);
    EXPECT_EQ(ORBEKSittings::Oculus_And_Sensor(), c.oculusSensor);
    EXPECT_EQ(ORBEKSittings::Oculus_And_Phone(), c.oculusPhone);
    EXPECT_EQ(ORBEKSittings::GetScaleTarget(), c.scale);
  }
}

// The asset's values and the start-up's reference come from scene data.
TEST(ORBEKSittings, ReadsItsValuesFromSceneData) {
  registerSettingsComponents();
  Engine engine;
  SceneLoader::registerSceneText(engine.scenes(), "Awake", R"({"objects": [
    {"name": "Settings", "components": [{"type": "ORBEKSittings",
      "fields": {"mode": "Sensor", "PlatformGame": "Oculus", "HaveGyro": false}}]},
    {"name": "Start", "components": [{"type": "SetStartSettings",
      "fields": {"TS": {"object": "Settings", "component": "ORBEKSittings"}}}]}]})",
                                 "awake.json");
  ASSERT_TRUE(engine.scenes().loadScene("Awake")) << engine.scenes().lastError();
  ORBEKSittings* asset = ORBEKSittings::localTS();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->object().name(), "Settings");
  EXPECT_EQ(asset->mode, Mode::Sensor);  // a placeholder until the decision
  EXPECT_TRUE(ORBEKSittings::Oculus());
  EXPECT_FALSE(asset->HaveGyro);

  SceneLoader::registerSceneText(engine.scenes(), "Broken",
                                 R"({"objects": [{"name": "Start",
      "components": [{"type": "SetStartSettings"}]}]})",
                                 "broken.json");
  EXPECT_FALSE(engine.scenes().loadScene("Broken"));  // the asset reference is required
}

}  // namespace
}  // namespace orbek
