// Every component the game registers, and every shipped template, alone in a scene with its
// default fields: the load refuses it with a message (a reference it needs is missing), or it
// plays a few seconds without a crash, an escaped exception or an abort. The lists are taken
// from the registry and the content folder, so a new component or template is covered too.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameComponents.h"
#include "LaunchFixture.h"
#include "platform/core/ClassState.h"
#include "platform/scene/ComponentRegistry.h"

namespace orbek {
namespace {

using testing::Launch;

// Five seconds of game time: past the start hooks, the first timed sequences and the first
// physics steps of every component.
constexpr int kPlayedFrames = 300;

std::vector<std::string> registeredComponents() {
  ClassState::resetAll();
  registerGameComponents();
  std::vector<std::string> names = ComponentRegistry::names();
  ClassState::resetAll();
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> shippedTemplates() {
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ORBEK_CONTENT_DIR) / "templates"))
    if (entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

// Loads `sceneText` as the only scene of a headless launch without the build's settings asset
// and plays it; a refusal must say what is wrong.
void loadAloneAndPlay(const std::string& sceneText) {
  Launch game;
  SceneLoader::registerSceneText(game.engine->scenes(), "Alone", sceneText, "alone.json");
  if (!game.engine->scenes().loadScene("Alone")) {
    EXPECT_FALSE(game.engine->scenes().lastError().empty());
    return;
  }
  game.frames(kPlayedFrames);  // a component may load another scene (StartUpToMenu does)
}

class ComponentAlone : public ::testing::TestWithParam<std::string> {};

TEST_P(ComponentAlone, IsRefusedAtLoadOrPlaysWithoutACrash) {
  loadAloneAndPlay(R"({"objects": [{"name": "Alone", "components": [{"type": ")" + GetParam() +
                   R"("}]}]})");
}

INSTANTIATE_TEST_SUITE_P(EveryRegistered, ComponentAlone,
                         ::testing::ValuesIn(registeredComponents()), testName);

class TemplateAlone : public ::testing::TestWithParam<std::string> {};

TEST_P(TemplateAlone, IsRefusedAtLoadOrPlaysWithoutACrash) {
  loadAloneAndPlay(R"({"objects": [{"template": ")" + GetParam() + R"("}]})");
}

INSTANTIATE_TEST_SUITE_P(EveryShipped, TemplateAlone, ::testing::ValuesIn(shippedTemplates()),
                         testName);

}  // namespace
}  // namespace orbek
