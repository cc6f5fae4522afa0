// The calibration camera view drawn with OpenGL ES 3.0 (Mesa; SDL_VIDEODRIVER=offscreen needs
// no display) in front of the simulated sensor: the camera image with the person, and the
// connection-lost notice once the sensor is unplugged. Fails, never skips, without a context.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "calibration/CalibrationViewComponents.h"
#include "calibration/RGBCalibrationVisualizer.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/SimulatedSensorControls.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/PngImage.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiComponents.h"
#include "tracking/ScriptedBackend.h"
#include "tracking/TrackingComponents.h"
#include "tracking/TrackingLoader.h"

namespace orbek {
namespace {

// Builds a small scene from JSON text, steps the engine in fixed frames and judges the view by the
// pixels of saved screenshots. The fixture registers component types, installs the sensor and asks
// for GL before it creates the engine, and loads the scene last, because loading needs the types
// and a running engine. Positions of named objects are projected through the scene's camera to
// choose which pixels to read. The test changes the sensor's state by key presses and compares a
// picture taken while streaming with one taken after the loss.
constexpr const char* kScene = R"({"objects": [
  {"name": "Head", "transform": {"position": [0, 1.6, 0]},
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.05,
                   "farClipPlane": 100, "backgroundColor": [0.5, 0.5, 0.5]}}]},
  {"name": "Tracking", "components": [
    {"type": "TrackingManager"}, {"type": "CurrentUserTracker"},
    {"type": "BackTextureCreator", "fields": {"userColorizeEnable": true}}]},
  {"name": "Watch", "components": [{"type": "SensorDisconnectChecker"}]},
  {"template": "CalibrationView", "transform": {"position": [0, 1.6, 0]}}
]})";

// Ranges from 0 to 765 and ignores alpha. The scene's clear colour of 0.5 per channel sums to
// about 382 if written unconverted, so a missing backdrop would not slip under the limit of 120.
int brightness(Color32 c) {
  return c.r + c.g + c.b;
}

class CalibrationViewPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderComponents();
    registerUiComponents();
    registerTrackingComponents();
    registerCalibrationViewComponents();
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    bt::SimulatedSensorSettings settings;
    settings.startupDelaySeconds = 0.0;
    sensor = std::make_shared<bt::SimulatedSensor>(settings);
    controls = std::make_unique<bt::SimulatedSensorControls>(*sensor);
    TrackingLoader::setPollSleep(testing::passPollInterval);
    bt::Tracker::setBackend(sensor);
    WindowSettings window;
    window.title = "ORBEK calibration view test";
    window.vsync = false;
    RenderSystem::useGl(window);
    engine = std::make_unique<Engine>();
    engine->system<InputSystem>();
    render = &engine->system<RenderSystem>();
    ASSERT_TRUE(render->usingGl()) << "no GLES 3.0 context: " << render->glError();
    SceneLoader::registerSceneText(engine->scenes(), "Menu", kScene, "menu.json");
    ASSERT_TRUE(engine->scenes().loadScene("Menu")) << engine->scenes().lastError();
    camera = engine->findObject("Head")->getComponent<Camera>();
  }
  // The engine goes first, so its components are destroyed while the sensor is still the backend.
  // gtest also calls this after a failed ASSERT in SetUp, when the engine may still be null. From
  // here on `render` and `camera` dangle.
  void TearDown() override {
    engine.reset();
    bt::Tracker::setBackend(nullptr);
  }

  // The time is a running float sum, so 1.0f gives about 30 frames and rounding can add one; tests
  // should not count on an exact number.
  void run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f)
      engine->advanceFrame(1.0f / 30.0f);
  }
  // Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed
  // capture the load is still tried.
  testing::PngImage capture(const std::string& name) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    EXPECT_TRUE(render->captureScreenshot(path));
    return testing::PngImage::load(path);
  }
  glm::vec3 positionOf(const std::string& name) {
    return engine->findObject(name)->node().position();
  }
  // Fractions are cut off (412.7 reads column 412) and y is not flipped, so the camera's screen
  // coordinates and the image must share an origin.
  Color32 pixelAt(const testing::PngImage& image, const glm::vec3& world) {
    const glm::vec3 screen = camera->worldToScreenPoint(world);
    return image.at(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  testing::LogCapture log;
  std::shared_ptr<bt::SimulatedSensor> sensor;
  std::unique_ptr<bt::SimulatedSensorControls> controls;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CalibrationViewPictureTest, ShowsTheCameraImageThenTheConnectionLostNotice) {
  ASSERT_TRUE(controls->keyDown('2'));  // T-pose
  run(1.0f);
  const testing::PngImage streaming = capture("orbek-calibration-view.png");
  // Kept for the second half of the test: once the sensor is lost, "ColourImage" can no longer be
  // found by name, and positionOf does not check for null.
  const glm::vec3 imagePlace = positionOf("ColourImage");
  // Between the two images, above the progress text.
  const Color32 backdrop = pixelAt(streaming, positionOf("BackGround") + glm::vec3(0, 0.06f, 0));
  EXPECT_LT(brightness(backdrop), 120) << "dark backdrop behind the images";
  const Color32 image = pixelAt(streaming, imagePlace);
  EXPECT_GT(brightness(image), brightness(backdrop) + 60) << "the camera image";
  // The person's silhouette, red, on the user image's side only.
  const glm::vec3 maskCentre = camera->worldToScreenPoint(positionOf("UserImage"));
  int redOnMaskSide = 0;
  int redElsewhere = 0;
  for (int y = 0; y < streaming.height; ++y)
    for (int x = 0; x < streaming.width; ++x) {
      const Color32 c = streaming.at(x, y);
      // The conditional picks which counter to raise. A red pixel 149 columns from the mask's
      // centre counts for its side, one 150 away counts as elsewhere, and a single one there fails
      // the test.
      if (c.r > 200 && c.g < 60 && c.b < 60)
        ++(std::abs(static_cast<float>(x) - maskCentre.x) < 150.0f ? redOnMaskSide : redElsewhere);
    }
  EXPECT_GT(redOnMaskSide, 2000);
  EXPECT_EQ(redElsewhere, 0);

  ASSERT_TRUE(controls->keyDown('k'));  // unplugged
  run(1.5f);
  const testing::PngImage lost = capture("orbek-calibration-view-lost.png");
  EXPECT_NE(engine->findObject("ConnectionLost"), nullptr);
  EXPECT_EQ(engine->findObject("ColourImage"), nullptr);
  // The images are gone: where the camera image was, only the backdrop is left.
  const Color32 where = pixelAt(lost, imagePlace);
  EXPECT_LT(brightness(where), 120);
}

}  // namespace
}  // namespace orbek
