// Every component the game registers, and every shipped template, alone in a scene with its
// default fields, in phone mode and with the simulated sensor: the load refuses it with a
// message (a reference it needs is missing), or it plays a few seconds without a crash, an
// escaped exception or an abort. The lists are taken from the registry and the content folder,
// so a new component or template is covered too.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <tuple>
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

// Every list of references of every registered component, as "Type.field".
std::vector<std::string> referenceLists() {
  ClassState::resetAll();
  registerGameComponents();
  std::vector<std::string> lists;
  for (const std::string& type : ComponentRegistry::names())
    for (const FieldInfo& field : ComponentRegistry::find(type)->fields())
      if (field.referenceKind && field.kind.rfind("array of ", 0) == 0)
        lists.push_back(type + "." + field.name);
  ClassState::resetAll();
  std::sort(lists.begin(), lists.end());
  return lists;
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

using Alone = std::tuple<std::string, std::string>;  // the component or template, the tracker

std::string testName(const ::testing::TestParamInfo<Alone>& info) {
  std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

// Loads `sceneText` as the only scene of a headless launch with `tracker` and without the
// build's settings asset, and plays it; a refusal must say what is wrong.
void loadAloneAndPlay(const std::string& sceneText, const std::string& tracker) {
  Launch game(tracker);
  SceneLoader::registerSceneText(game.engine->scenes(), "Alone", sceneText, "alone.json");
  if (!game.engine->scenes().loadScene("Alone")) {
    EXPECT_FALSE(game.engine->scenes().lastError().empty());
    return;
  }
  game.frames(kPlayedFrames);  // a component may load another scene (StartUpToMenu does)
}

const auto kTrackers = ::testing::Values("none", "sim");

class ComponentAlone : public ::testing::TestWithParam<Alone> {};

TEST_P(ComponentAlone, IsRefusedAtLoadOrPlaysWithoutACrash) {
  const auto& [type, tracker] = GetParam();
  loadAloneAndPlay(
      R"({"objects": [{"name": "Alone", "components": [{"type": ")" + type + R"("}]}]})", tracker);
}

INSTANTIATE_TEST_SUITE_P(EveryRegistered, ComponentAlone,
                         ::testing::Combine(::testing::ValuesIn(registeredComponents()), kTrackers),
                         testName);

class TemplateAlone : public ::testing::TestWithParam<Alone> {};

TEST_P(TemplateAlone, IsRefusedAtLoadOrPlaysWithoutACrash) {
  const auto& [name, tracker] = GetParam();
  loadAloneAndPlay(R"({"objects": [{"template": ")" + name + R"("}]})", tracker);
}

INSTANTIATE_TEST_SUITE_P(EveryShipped, TemplateAlone,
                         ::testing::Combine(::testing::ValuesIn(shippedTemplates()), kTrackers),
                         testName);

// A list of references with an entry that names nothing, the rest of the component at its
// defaults.
class NullListEntry : public ::testing::TestWithParam<std::string> {};

TEST_P(NullListEntry, IsRefusedAtLoadOrPlaysWithoutACrash) {
  const std::string& list = GetParam();
  const size_t dot = list.find('.');
  loadAloneAndPlay(R"({"objects": [{"name": "Alone", "components": [{"type": ")" +
                       list.substr(0, dot) + R"(", "fields": {")" + list.substr(dot + 1) +
                       R"(": [null]}}]}]})",
                   "none");
}

std::string listTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryReferenceList, NullListEntry, ::testing::ValuesIn(referenceLists()),
                         listTestName);

// References inside list entries that a component uses at once: refused at load, not thrown
// from its creation hook.
TEST(ComponentAlone, AListEntryWithoutWhatItPlacesIsRefusedAtLoad) {
  Launch game;
  SceneLoader::registerSceneText(
      game.engine->scenes(), "Entry",
      R"({"objects": [{"name": "Alone", "components": [{"type": "WhatAndWhere",
          "fields": {"obj": [{"Where": "Alone"}]}}]}]})",
      "entry.json");
  EXPECT_FALSE(game.engine->scenes().loadScene("Entry"));
  EXPECT_EQ(game.engine->scenes().lastError(),
            "entry.json: object 'Alone', component 'WhatAndWhere', field 'obj[0].What': missing "
            "required reference");
}

}  // namespace
}  // namespace orbek
