// The menu's calibration as a sensor player meets it, in the shipped scenes: the calibration
// view asks for the T-pose and streams the sensor's images; the T-pose held in front of a
// sensor at any height and tilt places the sensor (its height above the floor and its pitch)
// through that view, so the game's gesture areas meet the body at its true height; the shipped
// replay sample calibrates and shows its images.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "calibration/CalibrationInfo.h"
#include "calibration/RGBCalibrationVisualizer.h"
#include "calibration/TPoseCalibration.h"
#include "platform/app/Preferences.h"
#include "platform/bodytracking/ReplayBackend.h"
#include "platform/core/ClassState.h"
#include "platform/core/Maths.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text3D.h"
#include "platform/render/Texture.h"
#include "player/ActionManager.h"
#include "services/PrivacyPolicyController.h"
#include "settings/ORBEKSittings.h"
#include "tracking/TrackingManager.h"

namespace orbek {
namespace {

using testing::Launch;

// The calibration view's copy in the menu and its parts.
constexpr const char* kView = "CalibrationView(Clone)";
constexpr const char* kInstruction = "CalibrationView(Clone)/Panel/Visualiser/Instruction";
constexpr const char* kColourImage = "CalibrationView(Clone)/Panel/Visualiser/ColourImage";
constexpr const char* kUserImage = "CalibrationView(Clone)/Panel/Visualiser/UserImage";
// A calibration holds 2 s; the person needs a few frames to be found first.
constexpr int kCalibrationLimit = 400;
// How close the measured placement must come to the true one.
constexpr float kFloorTolerance = 0.02f;  // metres
constexpr float kPitchTolerance = 1.5f;   // degrees
// Frames for the avatar to follow a change of the body.
constexpr int kSettleFrames = 10;

void storeConsent() {
  Preferences::setInt("acceptedprivacy", PrivacyPolicyController::kConsentGiven);
}

// The sensor's pitch downwards as the calibration set it, degrees.
float calibratedPitch() {
  const float pitch = math::eulerAngles(CalibrationInfo::SensorOrientation()).x;
  return pitch > 180.0f ? pitch - 360.0f : pitch;
}

// A launch into the menu with the simulated sensor placed as given and the person in the
// natural T-pose; counts the calibrations and watches the view while they run.
class SensorMenuLaunch {
 public:
  // Each launch is a new process: the game's mode is decided once a process.
  SensorMenuLaunch(float height, float pitch) {
    ClassState::resetAll();
    game = std::make_unique<Launch>("sim");
    storeConsent();
    game->sensor()->setPlacement(height, pitch);
    game->sensor()->person().setPose(bt::SimPose::NaturalTPose);
    EXPECT_TRUE(game->start());
    EXPECT_TRUE(game->framesUntilScene("StartMenu", 8));
    TPoseCalibration::Complate.subscribe(this, [this] { ++calibrations; });
  }
  ~SensorMenuLaunch() { TPoseCalibration::Complate.unsubscribeAll(this); }

  // Frames until the first calibration; whether the view streamed on the way.
  bool calibrate() {
    for (int i = 0; i < kCalibrationLimit && calibrations == 0; ++i) {
      game->frames(1);
      if (calibrations == 0 &&
          game->object(kView).getComponent<RGBCalibrationVisualizer>()->streamingEnabled)
        viewStreamed = true;
    }
    return calibrations > 0;
  }

  std::unique_ptr<Launch> game;
  int calibrations = 0;
  bool viewStreamed = false;
};

// Whether the image on the view's surface is a picture: a texture with more than one colour
// and not all white.
bool showsAPicture(const SceneObject& surface) {
  const auto material = surface.getComponent<MeshRenderer>()->material();
  const Texture* texture = material ? material->mainTexture() : nullptr;
  if (texture == nullptr)
    return false;
  const Color32 first = texture->getPixel32(0, 0);
  bool varied = false;
  bool allWhite = true;
  for (int y = 0; y < texture->height(); ++y) {
    for (int x = 0; x < texture->width(); ++x) {
      const Color32 c = texture->getPixel32(x, y);
      varied = varied || !(c == first);
      allWhite = allWhite && c.r == 255 && c.g == 255 && c.b == 255;
    }
  }
  return varied && !allWhite;
}

TEST(SensorCalibration, TheViewAsksForThePoseTheCalibrationWants) {
  SensorMenuLaunch menu(0.9f, 5.0f);
  menu.game->frames(20);  // the view starts streaming 0.1 s after the menu
  const SceneObject& instruction = menu.game->object(kInstruction);
  EXPECT_TRUE(instruction.activeInHierarchy());
  const std::string text = instruction.getComponent<Text3D>()->text();
  EXPECT_NE(text.find("T-POSE"), std::string::npos) << text;
  // The shipped calibration tests that very pose.
  auto* calibration = menu.game->engine->findComponent<TPoseCalibration>();
  ASSERT_NE(calibration, nullptr);
  EXPECT_EQ(calibration->calibrationType, TPoseCalibration::CalibrationType::TPose);
  // Once calibrated the view and its instruction go away.
  ASSERT_TRUE(menu.calibrate());
  EXPECT_FALSE(instruction.activeInHierarchy());
}

// The calibration view switches the user module off on the success, before the completion
// measures the floor: the floor still comes from the last user frame.
TEST(SensorCalibration, TheTPoseMeasuresTheSensorsHeightAndPitchWhereverItStands) {
  struct Case {
    float height;  // metres
    float pitch;   // degrees down
  } cases[] = {{0.4f, -10.0f}, {0.9f, 5.0f},  {1.3f, 10.0f},
               {1.6f, 0.0f},   {1.8f, 20.0f}, {2.2f, 25.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << " m, " << c.pitch << " deg");
    SensorMenuLaunch menu(c.height, c.pitch);
    ASSERT_TRUE(menu.calibrate());
    EXPECT_TRUE(menu.viewStreamed);
    EXPECT_EQ(TrackingManager::UserFrame(), nullptr) << "the view closed the user module";
    EXPECT_NEAR(CalibrationInfo::FloorHeight(), c.height, kFloorTolerance);
    EXPECT_NEAR(calibratedPitch(), c.pitch, kPitchTolerance);
  }
}

// With the floor measured, the avatar stands at the player's true height whatever the sensor's
// placement, and rising and ducking pass the game's gesture areas and play their actions.
TEST(SensorCalibration, TheGestureAreasFitTheBodyOverAMeasuredFloor) {
  struct Case {
    float height;
    float pitch;
  } placements[] = {{0.6f, 0.0f}, {1.3f, 10.0f}, {2.0f, 20.0f}};
  struct Gesture {
    const char* action;
    float height;  // metres, the person's height for the gesture
  } gestures[] = {{"Jump", 1.95f}, {"Duck", 1.5f}};
  for (const Case& c : placements) {
    SCOPED_TRACE(::testing::Message() << c.height << " m, " << c.pitch << " deg");
    SensorMenuLaunch menu(c.height, c.pitch);
    ASSERT_TRUE(menu.calibrate());
    Launch& game = *menu.game;
    bt::SimulatedPerson& person = game.sensor()->person();
    person.setPose(bt::SimPose::Standing);
    ASSERT_TRUE(game.load("Game"));
    game.frames(kSettleFrames);
    ASSERT_TRUE(ORBEKSittings::Sensor());
    std::vector<std::string> fired;
    Man::Action::ActionManager::Go.subscribe(
        &fired, [&fired](const std::string& name) { fired.push_back(name); });
    const float standing = person.height();
    auto changeHeight = [&](float metres) {
      const float from = person.height();
      for (int frame = 1; frame <= kSettleFrames; ++frame) {
        person.setHeight(from + (metres - from) * static_cast<float>(frame) / kSettleFrames);
        game.frames(1);
      }
      game.frames(kSettleFrames);
    };
    game.frames(kSettleFrames);
    EXPECT_TRUE(fired.empty()) << "standing still plays nothing";
    for (const Gesture& g : gestures) {
      SCOPED_TRACE(g.action);
      fired.clear();
      changeHeight(g.height);
      changeHeight(standing);
      EXPECT_EQ(fired, std::vector<std::string>{g.action});
      game.frames(60);  // the clip plays out and unlocks the actions
    }
    Man::Action::ActionManager::Go.unsubscribeAll(&fired);
  }
}

// The replay sample the README names: it calibrates in the menu and its images reach the view.
TEST(SensorCalibration, TheShippedReplaySampleCalibratesAndShowsItsImages) {
  storeConsent();
  Launch game(std::string("replay:") + ORBEK_TEST_DATA + "/tpose-session.orbtrk");
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.framesUntilScene("StartMenu", 8));
  int calibrations = 0;
  TPoseCalibration::Complate.subscribe(&calibrations, [&calibrations] { ++calibrations; });
  bool colourShown = false;
  bool userShown = false;
  for (int i = 0; i < kCalibrationLimit && calibrations == 0; ++i) {
    game.frames(1);
    if (calibrations > 0)
      break;
    colourShown = colourShown || showsAPicture(game.object(kColourImage));
    userShown = userShown || showsAPicture(game.object(kUserImage));
  }
  TPoseCalibration::Complate.unsubscribeAll(&calibrations);
  EXPECT_EQ(calibrations, 1);
  EXPECT_TRUE(colourShown);
  EXPECT_TRUE(userShown);
  EXPECT_TRUE(ORBEKSittings::Sensor());
}

}  // namespace
}  // namespace orbek
