/*
 * Checks how the headset platform chosen for a run reaches the scenes. The choice goes from the
 * --platform option through CommandLine::parse to BuildSettings::select, which has to come before
 * the scene loads, because the scene text asks for a template named BuildSettings that a selection
 * provides. What the loaded scene set is then read back through the static getters of
 * ORBEKSittings. The fixture works on the shipped content folder, and the last test swaps in a
 * folder with a damaged asset.
 */
#include "BuildSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "GameComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "settings/ORBEKSittings.h"
#include "settings/SetStartSettings.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;
using Platform = ORBEKSittings::PlatformMode;

// A start-up scene as the game's scenes name the build's settings asset.
constexpr const char* kStartScene = R"({"objects": [
  {"template": "BuildSettings", "name": "Settings"},
  {"name": "Start", "components": [{"type": "SetStartSettings", "fields": {"TS": "Settings"}}]}
]})";

class BuildSettingsTest : public ::testing::Test {
 protected:
  BuildSettingsTest() {
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    registerGameComponents();
    // The scene is only registered here, not loaded, so a test can still make its selection first.
    SceneLoader::registerSceneText(engine.scenes(), "Awake", kStartScene, "Awake.json");
  }
  HeadsetPlatform platformFrom(std::vector<std::string> args) {
    std::ostringstream out, err;
    auto parsed = CommandLine::parse(args, out, err);
    // std::get throws if the parser refused the arguments, so this helper is for valid ones only.
    return std::get<AppOptions>(parsed).platform;
  }
  Engine engine;
};

TEST_F(BuildSettingsTest, BothShippedAssetsLoadWithTheirPlatform) {
  struct Case {
    const char* asset;
    Platform platform;
  };
  for (const Case& c : {Case{BuildSettings::kCardBoardAsset, Platform::CardBoard},
                        Case{BuildSettings::kOculusAsset, Platform::Oculus}}) {
    SCOPED_TRACE(c.asset);
    SceneObject& copy = Templates::instantiate(engine, c.asset);
    auto* asset = copy.getComponent<ORBEKSittings>();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->PlatformGame, c.platform);
    EXPECT_EQ(asset->mode, Mode::Phone);
    EXPECT_TRUE(asset->HaveGyro);
  }
}

TEST_F(BuildSettingsTest, ThePlatformOptionPicksTheAssetTheScenesGet) {
  struct Case {
    std::vector<std::string> args;
    Platform platform;
  };
  const Case cases[] = {
      {{}, Platform::CardBoard},
      {{"--platform", "cardboard"}, Platform::CardBoard},
      {{"--platform", "oculus"}, Platform::Oculus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "default" : c.args[1]);
    // Templates and the ORBEKSittings state are static and outlast a case, so both are reset
    // before the next selection.
    Templates::clear();
    ORBEKSittings::INI(false);
    std::string error;
    ASSERT_TRUE(BuildSettings::select(platformFrom(c.args), error)) << error;
    ASSERT_TRUE(engine.scenes().loadScene("Awake")) << engine.scenes().lastError();
    EXPECT_EQ(ORBEKSittings::platformGame(), c.platform);
    EXPECT_EQ(ORBEKSittings::Oculus(), c.platform == Platform::Oculus);
    engine.destroy(*engine.findObject("Settings"));  // the next case starts a new process
  }
}

TEST_F(BuildSettingsTest, WithoutASelectionTheScenesNameNoAsset) {
  // Nothing was selected, so the template name in the scene text leads to no asset and the error
  // names it.
  EXPECT_FALSE(engine.scenes().loadScene("Awake"));
  EXPECT_NE(engine.scenes().lastError().find("BuildSettings"), std::string::npos)
      << engine.scenes().lastError();
}

TEST_F(BuildSettingsTest, ABrokenAssetIsReported) {
  const auto content = std::filesystem::path(::testing::TempDir()) / "orbek-broken-settings";
  std::filesystem::create_directories(content / "templates");
  // The JSON stops right after its opening bracket, so the asset exists but cannot be parsed.
  std::ofstream(content / "templates" / "OculusSettings.json") << R"({"components": [)";
  ContentDirectory::set(content);
  std::string error;
  EXPECT_FALSE(BuildSettings::select(HeadsetPlatform::Oculus, error));
  EXPECT_NE(error.find("OculusSettings"), std::string::npos) << error;
}

}  // namespace
}  // namespace orbek
