/*
 * Scene text must configure a TrackingManager and bind listeners to its start-up result, and bad
 * values in it must make the load fail. The tests load a small JSON scene, then read back either
 * the components it made or the loader's last error. The listener component keeps the texts it is
 * called with, so both the choice and the order of calls can be compared as one list.
 */
#include <gtest/gtest.h>

#include "TrackingFixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeBuilder.h"
#include "tracking/TrackingComponents.h"

namespace orbek {
namespace {

// Stands for what a scene hangs on the start-up result: a "no sensor" notice, say.
class StartupNotice : public Component {
 public:
  const char* typeName() const override { return "StartupNotice"; }
  static void reflect(TypeBuilder<StartupNotice>& t) { t.operation("Show", &StartupNotice::Show); }
  void Show(std::string text) { shown.push_back(std::move(text)); }
  std::vector<std::string> shown;
};

class TrackingSceneDataTest : public testing::TrackingFixture {
 protected:
  // Registration comes before any load because scene text names components by string; the name
  // given here has to match the "type" and "component" values in the JSON.
  TrackingSceneDataTest() {
    registerTrackingComponents();
    ComponentRegistry::add<StartupNotice>("StartupNotice");
  }

  // Returns false when the scene is refused, with the reason left in lastError(). Repeated calls
  // reuse the name "Probe", so a later text has to replace the earlier one.
  bool load(const std::string& text) {
    SceneLoader::registerSceneText(engine.scenes(), "Probe", text, "probe.json");
    return engine.scenes().loadScene("Probe");
  }
};

TEST_F(TrackingSceneDataTest, TheSceneSetsTheManagerAndListensToItsStartUp) {
  // Set before the load: no frame runs between load and the checks, so start-up and its listeners
  // must be done when load returns.
  backend->startup.setFailureId(4);
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Notice", "components": [{"type": "StartupNotice"}]},
    {"name": "TrackingManager", "components": [{"type": "TrackingManager", "fields": {
      "colorModuleOn": false, "wifiConnect": "HeadsetBox",
      "initEvent": [{"object": "Notice", "component": "StartupNotice", "operation": "Show",
                     "argument": "no sensor"}]}}]}]})"))
      << engine.scenes().lastError();

  auto* manager = engine.findComponent<TrackingManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->colorModuleOn);
  EXPECT_EQ(manager->wifiConnect, WifiConnect::HeadsetBox);
  EXPECT_EQ(engine.findComponent<StartupNotice>()->shown, std::vector<std::string>{"no sensor"});
}

// Listeners bound by state hear only their own: the "no sensor" notice never shows on INIT_OK.
TEST_F(TrackingSceneDataTest, ListenersBoundByStateHearOnlyTheirState) {
  struct Case {
    int failureId;
    std::vector<std::string> shown;
  };
  // Expected texts run from general to specific, though the JSON lists its keys in another order.
  // Id 2 matches "any", "anyFailure" and its own state, giving three texts; id 4 has no entry of
  // its own and gets two.
  const Case cases[] = {
      {0, {"started", "sensor on"}},
      {2, {"started", "no sensor", "resources missing"}},
      {4, {"started", "no sensor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failureId);
    backend->startup.setFailureId(c.failureId);
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "Notice", "components": [{"type": "StartupNotice"}]},
      {"name": "TrackingManager", "components": [{"type": "TrackingManager", "fields": {
        "initEvent": {
          "INIT_TRACKING_RESOURCES_NOT_INSTALLED": [{"object": "Notice",
              "component": "StartupNotice", "operation": "Show", "argument": "resources missing"}],
          "anyFailure": [{"object": "Notice", "component": "StartupNotice", "operation": "Show",
                          "argument": "no sensor"}],
          "INIT_OK": [{"object": "Notice", "component": "StartupNotice", "operation": "Show",
                       "argument": "sensor on"}],
          "any": [{"object": "Notice", "component": "StartupNotice", "operation": "Show",
                   "argument": "started"}]}}}]}]})"))
        << engine.scenes().lastError();
    // The list holds this round's texts alone, so the notice found must belong to the scene just
    // loaded.
    EXPECT_EQ(engine.findComponent<StartupNotice>()->shown, c.shown);
  }
}

TEST_F(TrackingSceneDataTest, AnUnknownStartUpStateIsRefused) {
  EXPECT_FALSE(load(R"({"objects": [
    {"name": "Notice", "components": [{"type": "StartupNotice"}]},
    {"name": "T", "components": [{"type": "TrackingManager", "fields": {"initEvent": {
      "INIT_MAYBE": [{"object": "Notice", "component": "StartupNotice", "operation": "Show",
                      "argument": "?"}]}}}]}]})"));
  const std::string& error = engine.scenes().lastError();
  // The message has to name both the bad key and the field holding it, so that a scene's author
  // can find the entry.
  EXPECT_NE(error.find("unknown start-up state \"INIT_MAYBE\""), std::string::npos) << error;
  EXPECT_NE(error.find("initEvent"), std::string::npos) << error;
}

TEST_F(TrackingSceneDataTest, AnUnknownConnectionIsRefused) {
  EXPECT_FALSE(load(R"({"objects": [{"name": "T", "components": [
    {"type": "TrackingManager", "fields": {"wifiConnect": "Semaphore"}}]}]})"));
  EXPECT_NE(engine.scenes().lastError().find("wifiConnect"), std::string::npos)
      << engine.scenes().lastError();
}

}  // namespace
}  // namespace orbek
