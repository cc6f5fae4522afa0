// The menu and the ride as the player sees them on a cardboard holder: the shipped scenes in
// phone mode, drawn with OpenGL ES 3.0 (Mesa; SDL_VIDEODRIVER=offscreen needs no display) into
// one split-screen stereo picture of 1280 x 720. Known objects are projected through each eye
// and looked for in the pixels there. Fails, never skips, when no GLES context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "calibration/SensorOrGVR.h"
#include "hud/HUDCntrol.h"
#include "menu/CamPlatformManager.h"
#include "platform/app/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngImage.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/PrivacyPolicyController.h"
#include "settings/ORBEKData.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

using testing::Launch;
using testing::PngImage;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kHalf = kWidth / 2;
// The cardboard rig's eyes: this far apart, each seeing this much vertically.
constexpr float kEyeSeparation = 0.064f;
constexpr float kEyeFieldOfView = 70.0f;
// The menu's intro lasts 1.5 s; a little more for the frames around it.
constexpr int kIntroFrames = 111;
// Five seconds of the ride: the street is dressed, traffic crosses, a bonus hovers ahead.
constexpr int kRideFrames = 300;
// The neighbourhood, in pixels each way, looked at around a projected point.
constexpr int kProbeRadius = 6;
// A bonus far down the road is a few pixels across; its glow shows in at least this many.
constexpr int kFewestGlowPixels = 6;
// How far the same object's rows and stereo shift may differ between the eyes, in pixels.
constexpr float kStereoTolerance = 3.0f;
// A pixel this far from the one beneath it is drawn over it.
constexpr int kCoverDifference = 30;
// How far the lit and shaded faces of a box stray from its material's colour.
constexpr int kShadeSpread = 110;
// The strip along an eye's right edge looked at for the street beside the gun hand, pixels.
constexpr int kEdgeWidth = 40;
// The bare hand under the gun shows in at least this many pixels.
constexpr int kFewestHandPixels = 1000;
// The first-person gun arm: its sleeve's forearm and its bare hand.
constexpr const char* kForearmMesh =
    "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm/ForearmMesh";
constexpr const char* kPalm =
    "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand/Palm";

using PixelTest = std::function<bool(Color32)>;

int brightness(Color32 c) {
  return c.r + c.g + c.b;
}
int channelDistance(Color32 a, Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
bool isRoad(Color32 c) {  // dark grey asphalt, lit
  const int spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  return spread < 24 && brightness(c) > 90 && brightness(c) < 330;
}
bool isBrightText(Color32 c) {
  return c.r > 200 && c.g > 200 && c.b > 200;
}
bool isTitleOrange(Color32 c) {
  return c.r > 190 && c.g > 100 && c.g < 200 && c.b < 110;
}
bool isButtonBlue(Color32 c) {
  return c.b > 150 && c.b > c.r + 60;
}
bool isMarkRed(Color32 c) {
  return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80;
}
bool isBonusGlow(Color32 c) {
  return c.b > 200 && c.g > 170 && c.r < 170;
}

// Whether a projected point lies in front of the eye and well inside its half of the screen.
bool inView(const Camera& eye, const glm::vec3& screen) {
  const PixelRect rect = eye.pixelRect();
  return screen.z > 0.3f && screen.x > rect.x + 20 && screen.x < rect.x + rect.width - 20 &&
         screen.y > 20 && screen.y < kHeight - 20;
}

struct PixelBox {
  int x0, y0, x1, y1;  // inclusive, y from the bottom
};

// The shipped game launched on a cardboard holder in phone mode, drawing with GL instead of
// the launch's null renderer, with the privacy consent already stored.
class ScenePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::setInt("acceptedprivacy", PrivacyPolicyController::kConsentGiven);
    game = std::make_unique<Launch>();
    drawWithGl();
    ASSERT_TRUE(render->usingGl()) << "no GLES 3.0 context: " << render->glError();
    ASSERT_EQ(render->screenWidth(), kWidth);
    ASSERT_EQ(render->screenHeight(), kHeight);
  }
  void TearDown() override { game.reset(); }

  // The launch made its engine with the null renderer; the same systems again, drawing with GL,
  // before any scene is loaded.
  void drawWithGl() {
    game->engine.reset();
    WindowSettings window;
    window.title = "ORBEK scene picture test";
    window.width = kWidth;
    window.height = kHeight;
    window.vsync = false;
    RenderSystem::useGl(window);
    game->engine = std::make_unique<Engine>();
    game->engine->system<InputSystem>();
    render = &game->engine->system<RenderSystem>();
    game->engine->system<AudioSystem>();
    game->engine->system<PhysicsWorld>();
    render->setDrawEveryFrame(false);  // only the capture draws
    for (const std::string& name : game->build.scenes())
      SceneLoader::registerScene(game->engine->scenes(), name);
  }

  void capture(const std::string& name) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    ASSERT_TRUE(render->captureScreenshot(path));
    image = PngImage::load(path);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
  }

  // The stereo view is what the cardboard rig shows: the head camera off, both eyes on.
  void expectStereoView() {
    ASSERT_NE(CamPlatformManager::localCPM(), nullptr);
    ASSERT_TRUE(CamPlatformManager::SteroMode());
    const SensorOrGVR& rig = *CamPlatformManager::localCPM()->sensorOrGVR;
    EXPECT_TRUE(rig.LeftEye()->object().activeInHierarchy());
    EXPECT_TRUE(rig.RightEye()->object().activeInHierarchy());
  }

  // A camera that is not drawn, projecting as one eye of the holder sees: the head's place
  // moved half the eye distance along the head's right, into its half of the screen.
  Camera& eyeProbe(bool rightEye) {
    const Node& head = CamPlatformManager::getRatatedHead()->node();
    const float half = kEyeSeparation * 0.5f;
    SceneObject& object = game->engine->createObject(rightEye ? "RightProbe" : "LeftProbe");
    object.node().setPosition(head.position() +
                              head.rotation() * glm::vec3(rightEye ? half : -half, 0, 0));
    object.node().setRotation(head.rotation());
    Camera* probe = object.addComponent<Camera>();
    probe->setFieldOfView(kEyeFieldOfView);
    probe->setRect({rightEye ? 0.5f : 0.0f, 0.0f, 0.5f, 1.0f});
    probe->setEnabled(false);
    return *probe;
  }
  std::array<Camera*, 2> eyes() { return {&eyeProbe(false), &eyeProbe(true)}; }

  PixelBox around(const glm::vec3& screen, int radius) const {
    return {static_cast<int>(screen.x) - radius, static_cast<int>(screen.y) - radius,
            static_cast<int>(screen.x) + radius, static_cast<int>(screen.y) + radius};
  }
  // The screen box of a canvas rectangle as the eye sees it.
  static PixelBox boxOf(const Camera& eye, const UIRect& rect) {
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    for (const glm::vec3& corner : rect.worldCorners()) {
      const glm::vec3 screen = eye.worldToScreenPoint(corner);
      low = glm::min(low, glm::vec2(screen));
      high = glm::max(high, glm::vec2(screen));
    }
    return {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x),
            static_cast<int>(high.y)};
  }
  int count(const PixelBox& box, const PixelTest& test) const {
    int found = 0;
    for (int y = std::max(box.y0, 0); y <= std::min(box.y1, kHeight - 1); ++y)
      for (int x = std::max(box.x0, 0); x <= std::min(box.x1, kWidth - 1); ++x)
        found += test(image.at(x, y));
    return found;
  }
  // Of the points, how many the eye sees in view with most of their neighbourhood passing.
  // Small far things fill less of it: they need only `fewest` pixels.
  int probesShowing(const Camera& eye, const std::vector<glm::vec3>& points, const PixelTest& test,
                    std::optional<int> fewest = std::nullopt) const {
    int showing = 0;
    for (const glm::vec3& point : points) {
      const glm::vec3 screen = eye.worldToScreenPoint(point);
      const PixelBox box = around(screen, kProbeRadius);
      showing += inView(eye, screen) && count(box, test) >= fewest.value_or(area(box) / 2 + 1);
    }
    return showing;
  }
  static int area(const PixelBox& box) { return (box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1); }
  // Centre of the pixels passing the test, within the box.
  std::optional<glm::vec2> centroid(const PixelBox& box, const PixelTest& test) const {
    glm::vec2 sum{0.0f};
    int found = 0;
    for (int y = std::max(box.y0, 0); y <= std::min(box.y1, kHeight - 1); ++y)
      for (int x = std::max(box.x0, 0); x <= std::min(box.x1, kWidth - 1); ++x)
        if (test(image.at(x, y))) {
          sum += glm::vec2(x, y);
          ++found;
        }
    if (found == 0)
      return std::nullopt;
    return sum / static_cast<float>(found);
  }

  // Neither eye is dark or blank: each half is lit and holds more than the sky's colour.
  void expectBothEyesDrawn(const Color32& sky) const {
    for (int eye = 0; eye < 2; ++eye) {
      SCOPED_TRACE(eye == 0 ? "left eye" : "right eye");
      const PixelBox half{eye * kHalf, 0, eye * kHalf + kHalf - 1, kHeight - 1};
      EXPECT_GT(count(half, [](Color32 c) { return brightness(c) > 60; }), area(half) * 9 / 10)
          << "a dark eye";
      EXPECT_GT(count(half, [&](Color32 c) { return channelDistance(c, sky) > 30; }),
                area(half) / 2)
          << "little but sky";
    }
  }

  // The same thing, found by its pixels in each eye, lands on the same row, shifted between
  // the halves by half the screen and the disparity the eye distance gives at its depth.
  void expectStereoShift(const glm::vec3& world, const std::array<PixelBox, 2>& boxes,
                         const PixelTest& test) {
    const std::array<Camera*, 2> probes = eyes();
    const auto left = centroid(boxes[0], test);
    const auto right = centroid(boxes[1], test);
    ASSERT_TRUE(left && right) << "not found in both eyes";
    const float expectedShift =
        probes[1]->worldToScreenPoint(world).x - probes[0]->worldToScreenPoint(world).x;
    EXPECT_NEAR(right->y, left->y, kStereoTolerance) << "the eyes' rows differ";
    EXPECT_NEAR(right->x - left->x, expectedShift, kStereoTolerance) << "the stereo shift";
    EXPECT_LT(right->x - left->x, static_cast<float>(kHalf)) << "no disparity between the eyes";
  }

  // Switches off the enabled mesh renderers of the object and its children; the ones it did.
  std::vector<MeshRenderer*> hideRenderers(const std::string& path) const {
    std::vector<MeshRenderer*> hidden;
    for (MeshRenderer* renderer : object(path).getComponentsInChildren<MeshRenderer>())
      if (renderer->enabled()) {
        renderer->setEnabled(false);
        hidden.push_back(renderer);
      }
    return hidden;
  }
  static void showRenderers(const std::vector<MeshRenderer*>& renderers) {
    for (MeshRenderer* renderer : renderers)
      renderer->setEnabled(true);
  }

  // Pixels of the box that the picture draws over `under` (the same view with less in it)
  // and that pass the test.
  int countCovering(const PngImage& under, const PixelBox& box, const PixelTest& test) const {
    int found = 0;
    for (int y = std::max(box.y0, 0); y <= std::min(box.y1, kHeight - 1); ++y)
      for (int x = std::max(box.x0, 0); x <= std::min(box.x1, kWidth - 1); ++x) {
        const Color32 c = image.at(x, y);
        found += channelDistance(c, under.at(x, y)) > kCoverDifference && test(c);
      }
    return found;
  }

  // The first-person gun arm over the street, in each eye: the sleeve and the bare hand hold
  // the gun low on the right, and the street beside and above them stays in view: no slab of
  // arm across the road at the right edge, nothing but the laser's beam and mark above the
  // middle of the view.
  void expectArmsHoldingTheGunLowOnTheRight(const PngImage& street) const {
    const Color32 sleeve = colourOf(kForearmMesh);
    const Color32 skin = colourOf(kPalm);
    const PixelTest any = [](Color32) { return true; };
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(side == 0 ? "left eye" : "right eye");
      const int x0 = side * kHalf;
      const PixelBox lowerRight{x0 + kHalf / 2, 0, x0 + kHalf - 1, kHeight / 2 - 1};
      const PixelBox lowerLeft{x0, 0, x0 + kHalf / 2 - 1, kHeight / 2 - 1};
      const PixelBox upperHalf{x0, kHeight / 2, x0 + kHalf - 1, kHeight - 1};
      const PixelBox rightEdge{x0 + kHalf - kEdgeWidth, kHeight / 3, x0 + kHalf - 1,
                               kHeight / 2 - 1};
      EXPECT_GT(countCovering(street, lowerRight, any), area(lowerRight) / 20)
          << "the arm and the gun low on the right";
      EXPECT_GT(countCovering(street, lowerRight,
                              [&](Color32 c) { return channelDistance(c, sleeve) < kShadeSpread; }),
                area(lowerRight) / 20)
          << "the sleeve";
      EXPECT_GT(countCovering(street, lowerRight,
                              [&](Color32 c) { return channelDistance(c, skin) < kShadeSpread; }),
                kFewestHandPixels)
          << "the bare hand";
      EXPECT_LT(countCovering(street, lowerLeft, any), area(lowerLeft) / 100)
          << "the arm on the left";
      EXPECT_LT(countCovering(street, upperHalf, any), area(upperHalf) / 400)
          << "the arm or the gun above the middle of the view";
      EXPECT_LT(countCovering(street, rightEdge, any), area(rightEdge) / 10)
          << "the arm across the street at the right edge, below the middle";
    }
  }
  Color32 colourOf(const std::string& path) const {
    return Color32::fromColor(object(path).getComponent<MeshRenderer>()->material()->color());
  }

  SceneObject& object(const std::string& path) const { return game->object(path); }
  glm::vec3 positionOf(const std::string& path) const { return object(path).node().position(); }

  std::unique_ptr<Launch> game;
  RenderSystem* render = nullptr;
  PngImage image;
};

TEST_F(ScenePicture, TheMenuShowsItsTitleAndButtonsInBothEyes) {
  ASSERT_TRUE(game->start());
  ASSERT_TRUE(game->framesUntilScene("StartMenu", 8));
  game->frames(kIntroFrames);
  ASSERT_TRUE(object("Menu/CenterMM").activeInHierarchy());
  expectStereoView();
  capture("orbek-menu-stereo.png");
  const Color32 sky = Color32::fromColor(CamPlatformManager::getMainCam()->backgroundColor());
  expectBothEyesDrawn(sky);

  const glm::vec3 title = positionOf("Menu/CenterMM/Logo");
  const glm::vec3 backing = positionOf("Menu/CenterMM/Panel/Backing");
  const Color32 panel =
      Color32::fromColor(object("Menu/CenterMM/Panel/Backing").getComponent<Image>()->color());
  std::array<PixelBox, 2> titleBoxes{};
  const std::array<Camera*, 2> probes = eyes();
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side == 0 ? "left eye" : "right eye");
    const Camera& eye = *probes[side];
    // The orange letters of "ORBEK" around the title's centre, wider than tall.
    const glm::vec3 centre = eye.worldToScreenPoint(title);
    ASSERT_TRUE(inView(eye, centre));
    titleBoxes[side] = {static_cast<int>(centre.x) - 90, static_cast<int>(centre.y) - 30,
                        static_cast<int>(centre.x) + 90, static_cast<int>(centre.y) + 30};
    EXPECT_GT(count(titleBoxes[side], isTitleOrange), 800) << "the title";
    EXPECT_EQ(
        count(around(eye.worldToScreenPoint(title + glm::vec3(0, 0.12f, 0)), 20), isTitleOrange), 0)
        << "the title stands where it is projected, not above";

    // Each button's blue face, with its white caption, fills its place on the dark panel.
    for (const char* name : {"Start", "VR", "Tutorial"}) {
      SCOPED_TRACE(name);
      const std::string face = std::string("Menu/CenterMM/Panel/Buttons/") + name + "/Face";
      const PixelBox box = boxOf(eye, *object(face).getComponent<Image>());
      EXPECT_GT(count(box, isButtonBlue), area(box) / 2) << "the button's face";
      EXPECT_GT(count(box, isBrightText), 40) << "its caption";
    }
    // Between the records and the buttons only the panel's backing shows.
    const Color32 behind = image.at(static_cast<int>(eye.worldToScreenPoint(backing).x),
                                    static_cast<int>(eye.worldToScreenPoint(backing).y));
    EXPECT_LT(channelDistance(behind, panel), 60) << "the panel's backing";
  }
  expectStereoShift(title, titleBoxes, isTitleOrange);
}

// The drawn objects of the ride that pass the test, between 2 m and `farthest` ahead of the eye.
std::vector<const MeshRenderer*> renderersAhead(
    Engine& engine, const Camera& eye, const std::function<bool(const SceneObject&)>& wanted,
    float farthest) {
  std::vector<const MeshRenderer*> found;
  for (const MeshRenderer* renderer : engine.findComponents<MeshRenderer>()) {
    const SceneObject& owner = renderer->object();
    if (!renderer->enabled() || !owner.activeInHierarchy() || !wanted(owner))
      continue;
    const float depth = eye.worldToScreenPoint(owner.node().position()).z;
    if (depth > 2.0f && depth < farthest)
      found.push_back(renderer);
  }
  return found;
}

bool nameStarts(const SceneObject& object, const std::string& prefix) {
  return object.name().rfind(prefix, 0) == 0;
}
bool isCarBody(const SceneObject& object) {
  const Node* parent = object.node().parent();
  return object.name() == "Body" && parent != nullptr && nameStarts(parent->object(), "Car");
}

TEST_F(ScenePicture, TheRideShowsTheStreetTrafficABonusAndTheScoreInBothEyes) {
  ASSERT_TRUE(game->load("Game"));
  game->frames(kRideFrames);
  ASSERT_EQ(game->sceneName(), "Game");
  expectStereoView();
  ASSERT_NE(HUDCntrol::localHUD, nullptr);
  const Text& score = *HUDCntrol::localHUD->Score_L;
  const std::array<Camera*, 2> probes = eyes();
  const Color32 sky = Color32::fromColor(CamPlatformManager::getMainCam()->backgroundColor());

  // The street first without the HUD over it (its lock-on mark sits where the road runs), and
  // without what hangs between the eyes and the street: the player's own arms and gun, and the
  // helicopters above the road. The traffic stays.
  Canvas& hud = *HUDCntrol::localHUD->object().getComponent<Canvas>();
  hud.setEnabled(false);
  const std::vector<MeshRenderer*> ownRenderers = hideRenderers("Player");
  std::vector<MeshRenderer*> helicopters = hideRenderers("Police/Slot0");
  for (MeshRenderer* renderer : hideRenderers("Police/Slot1"))
    helicopters.push_back(renderer);
  capture("orbek-game-street.png");
  expectBothEyesDrawn(sky);
  const glm::vec3 player = WorldMoover::localWM->PlayerBase->node().position();
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side == 0 ? "left eye" : "right eye");
    const Camera& eye = *probes[side];

    // Asphalt along the lane below the middle of the view, sky above the street's far end:
    // the street stands the right way up. Passing traffic may hide some probes.
    std::vector<glm::vec3> road;
    for (float ahead : {5.0f, 8.0f, 12.0f, 18.0f, 25.0f, 35.0f}) {
      road.push_back(player + glm::vec3(0.8f, 0.0f, ahead));
      EXPECT_LT(eye.worldToScreenPoint(road.back()).y, kHeight / 2) << ahead << " m ahead";
    }
    EXPECT_GE(probesShowing(eye, road, isRoad), 3) << "asphalt ahead";
    std::vector<glm::vec3> above;
    for (float across : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f})
      above.push_back(player + glm::vec3(across, 60.0f, 120.0f));
    EXPECT_GE(probesShowing(eye, above, [&](Color32 c) { return channelDistance(c, sky) < 30; }), 2)
        << "sky above the street";

    // Buildings on both sides: their facades, not sky, where their fronts project above the
    // eyes (the fog is thin this near).
    for (const char* sidePrefix : {"BuildingL", "BuildingR"}) {
      SCOPED_TRACE(sidePrefix);
      std::vector<glm::vec3> fronts;
      for (const MeshRenderer* building : renderersAhead(
               *game->engine, eye, [&](const SceneObject& o) { return nameStarts(o, sidePrefix); },
               60.0f)) {
        const Node& node = building->object().node();
        const float inner = node.position().x > 0 ? -0.5f : 0.5f;  // the face towards the road
        fronts.push_back(node.position() +
                         glm::vec3(inner * node.lossyScale().x, 0.25f * node.lossyScale().y, 0.0f));
      }
      EXPECT_GT(probesShowing(eye, fronts, [&](Color32 c) { return channelDistance(c, sky) > 40; }),
                0)
          << "no building seen on this side";
    }

    // At least one car of the cross traffic, in its own paint.
    int cars = 0;
    for (const MeshRenderer* body : renderersAhead(*game->engine, eye, isCarBody, 80.0f)) {
      const Color32 paint = Color32::fromColor(body->material()->color());
      cars += probesShowing(eye, {body->object().node().position()},
                            [&](Color32 c) { return channelDistance(c, paint) < 110; });
    }
    EXPECT_GT(cars, 0) << "no car seen";

    // At least one bonus hovering ahead, glowing brighter than its lit paint.
    std::vector<glm::vec3> bonuses;
    for (const MeshRenderer* bonus : renderersAhead(
             *game->engine, eye, [](const SceneObject& o) { return o.tag() == "Bonus"; }, 120.0f))
      bonuses.push_back(bonus->object().node().position());
    EXPECT_GT(probesShowing(eye, bonuses, isBonusGlow, kFewestGlowPixels), 0)
        << "no glowing bonus seen";
  }

  // The player's own arms and gun over the same street: what they cover is where the two
  // pictures differ.
  const PngImage street = image;
  showRenderers(ownRenderers);
  capture("orbek-game-arms.png");
  expectArmsHoldingTheGunLowOnTheRight(street);

  // Then the whole picture: the score's white letters in the score's rectangle in each eye,
  // and the gun's red lock-on mark.
  showRenderers(helicopters);
  hud.setEnabled(true);
  capture("orbek-game-stereo.png");
  const Image& mark = *HUDCntrol::localHUD->BaseTarget_L->object().getComponent<Image>();
  ASSERT_TRUE(mark.object().activeInHierarchy());
  std::array<PixelBox, 2> scoreBoxes{};
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side == 0 ? "left eye" : "right eye");
    const Camera& eye = *probes[side];
    scoreBoxes[side] = boxOf(eye, score);
    ASSERT_TRUE(inView(eye, eye.worldToScreenPoint(score.object().node().position())));
    EXPECT_GT(count(scoreBoxes[side], isBrightText), 150) << "the score's text";
    EXPECT_GT(count(boxOf(eye, mark), isMarkRed), 100) << "the lock-on mark";
  }
  expectStereoShift(score.object().node().position(), scoreBoxes, isBrightText);
}

// The opening fade, a helicopter's hit and a bonus each cover the whole picture, both eyes of the
// split view and the one view alike: the edges of every eye take the cue's colour, and so does all
// of the picture but the few HUD elements drawn over the hit's flash.
class FlashPicture : public ScenePicture, public ::testing::WithParamInterface<bool> {};

bool isFadeBlue(Color32 c) {  // the opening fade's dark blue, nearly opaque
  return c.b > c.r + 40 && c.b > c.g + 30 && brightness(c) < 220;
}
bool isCopterOrange(Color32 c) {  // the hit's orange flash over the street
  return c.r > 200 && c.b < 100 && c.g > 80;
}
bool isBonusCyan(Color32 c) {  // a speed bonus's flash, in the HUD's blue, over the street
  return c.b > 150 && c.g > 140 && c.r < 140;
}
// The bonus flash is at its most opaque three tenths into its cue: six physics steps.
constexpr int kBonusFlashPeakFrames = 7;

TEST_P(FlashPicture, EachFlashCoversTheWholeView) {
  const bool stereo = GetParam();
  ORBEKData::vrMode(stereo);
  ASSERT_TRUE(game->load("Game"));
  game->frames(1);
  ASSERT_EQ(CamPlatformManager::SteroMode(), stereo);
  const std::string view = stereo ? "stereo" : "single";
  // The strip along every edge of each eye's half of the screen, pixels.
  constexpr int kEdge = 6;
  const auto expectCovered = [&](const std::string& name, const PixelTest& test) {
    capture("orbek-flash-" + name + "-" + view + ".png");
    const PixelBox whole{0, 0, kWidth - 1, kHeight - 1};
    EXPECT_GT(count(whole, test), area(whole) * 9 / 10) << name;
    const int halves = stereo ? 2 : 1;
    const int width = kWidth / halves;
    for (int side = 0; side < halves; ++side) {
      const int x0 = side * width;
      const int x1 = x0 + width - 1;
      for (const PixelBox& strip :
           {PixelBox{x0, 0, x1, kEdge - 1}, PixelBox{x0, kHeight - kEdge, x1, kHeight - 1},
            PixelBox{x0, 0, x0 + kEdge - 1, kHeight - 1},
            PixelBox{x1 - kEdge + 1, 0, x1, kHeight - 1}})
        EXPECT_EQ(count(strip, test), area(strip))
            << name << ": the world shows at the edge " << strip.x0 << "," << strip.y0 << " - "
            << strip.x1 << "," << strip.y1;
    }
  };
  expectCovered("start", isFadeBlue);

  game->frames(200);  // the fade is over
  HUDCntrol::localHUD->CopterFire.SetActive();
  game->frames(1);
  expectCovered("copter", isCopterOrange);

  game->frames(100);  // the hit's flash is over
  HUDCntrol::MAX_SPEED();
  game->frames(kBonusFlashPeakFrames);
  expectCovered("bonus", isBonusCyan);
}

INSTANTIATE_TEST_SUITE_P(StereoAndSingle, FlashPicture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Stereo" : "Single";
                         });

}  // namespace
}  // namespace orbek
