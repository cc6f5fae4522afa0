// The calibration camera view as the content ships it (content/templates/CalibrationView.json),
// loaded through the scene loader in front of the scripted sensor.
#include <string>

#include <gtest/gtest.h>

#include "calibration/CalibrationViewComponents.h"
#include "calibration/RGBCalibrationVisualizer.h"
#include "calibration/SensorDisconnectChecker.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Text3D.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiComponents.h"
#include "tracking/BackTextureCreator.h"
#include "tracking/TrackingComponents.h"
#include "tracking/TrackingFixture.h"

namespace orbek {
namespace {

// Loads the shipped view template into a small scene and checks its object references, textures
// and active flags, without reading any pixels. The fixture registers the component types and the
// content folder before a scene is loaded, because the scene text refers to both by name. One test
// follows the view from loading through streaming to a raised sensor issue; the other breaks a
// required reference through an override and expects the load to fail. The override text is pasted
// unescaped between the array's brackets, so it must be valid JSON elements without brackets of
// its own.
std::string menuScene(const std::string& viewOverrides) {
  return R"({"objects": [
    {"name": "Tracking", "components": [
      {"type": "TrackingManager"},
      {"type": "BackTextureCreator", "fields": {"userColorizeEnable": true}}]},
    {"name": "Watch", "components": [{"type": "SensorDisconnectChecker"}]},
    {"template": "CalibrationView", "transform": {"position": [0, 1.6, 0]},
     "overrides": [)" +
         viewOverrides + R"(]}
  ]})";
}

class CalibrationViewTemplateTest : public testing::TrackingFixture {
 protected:
  CalibrationViewTemplateTest() {
    registerRenderComponents();
    registerUiComponents();
    registerTrackingComponents();
    registerCalibrationViewComponents();
    ContentDirectory::set(ORBEK_CONTENT_DIR);
  }
  bool load(const std::string& overrides = "") {
    SceneLoader::registerSceneText(engine.scenes(), "Menu", menuScene(overrides), "menu.json");
    return engine.scenes().loadScene("Menu");
  }
  // Throws instead of asserting, because a function that returns a reference cannot use ASSERT; by
  // default gtest reports the exception as a failure of the test.
  SceneObject& object(const std::string& path) {
    SceneObject* found = engine.findObject(path);
    if (found == nullptr)
      throw std::runtime_error("no object " + path);
    return *found;
  }
};

TEST_F(CalibrationViewTemplateTest, LoadsStreamsAndShowsTheConnectionLostNotice) {
  ASSERT_TRUE(load()) << engine.scenes().lastError();
  auto* view = object("CalibrationView(Clone)").getComponent<RGBCalibrationVisualizer>();
  ASSERT_NE(view, nullptr);
  SceneObject* lost = view->ConnectionLostItems;
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->name(), "ConnectionLost");
  EXPECT_EQ(view->progressText->text(), "CALIBRATION  0%");

  for (int i = 0; i < 10; ++i)
    frame();
  EXPECT_TRUE(view->streamingEnabled);
  EXPECT_TRUE(view->VisualiserItems->activeInHierarchy());
  EXPECT_FALSE(lost->activeSelf());
  auto* creator = object("Tracking").getComponent<BackTextureCreator>();
  ASSERT_TRUE(creator->tex);
  // Compares pointers: the surface must show the creator's own texture, not a copy with equal
  // content.
  EXPECT_EQ(view->sprt->material()->mainTexture(), creator->tex.get());
  EXPECT_EQ(view->sprtColor->material()->mainTexture(), creator->userTex.get());

  bt::IssuesData issue;
  issue.reset(1);
  issue.setSensorIssue(bt::SensorIssue{1.0f});
  // Raised directly, with no frame run before the checks, so the view has to switch within the
  // event call itself.
  bt::Tracker::onIssueUpdateEvent.raise(issue);
  EXPECT_TRUE(lost->activeInHierarchy());
  EXPECT_FALSE(view->VisualiserItems->activeSelf());
  EXPECT_TRUE(view->BackGround->activeSelf());
}

TEST_F(CalibrationViewTemplateTest, AViewWithoutItsSurfaceIsRefusedWhole) {
  // "." addresses the template's root, which carries the visualizer. Nulling `sprt` must fail the
  // whole load, and the lookup below confirms that no partly built view stays behind.
  EXPECT_FALSE(load(R"({"object": ".", "component": "RGBCalibrationVisualizer",
                        "fields": {"sprt": null}})"));
  EXPECT_NE(engine.scenes().lastError().find("field 'sprt': missing required reference"),
            std::string::npos)
      << engine.scenes().lastError();
  EXPECT_EQ(engine.findObject("CalibrationView(Clone)"), nullptr);
}

}  // namespace
}  // namespace orbek
