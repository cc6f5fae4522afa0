// The shipped start menu played as a player meets it, headless, in phone mode on a cardboard
// holder: buttons pressed again and again by gaze and by click (short clicks too, and in the
// split view on either eye's picture), the dwell button's own values, the reticle on what the
// head looks at, the first frames of a menu load, the keys that turn the head, and the single
// view's framing of the panel.
#include <string>
#include <vector>

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "menu/ButtonControl.h"
#include "menu/CamPlatformManager.h"
#include "menu/ClickCounter.h"
#include "menu/GazeReticle.h"
#include "menu/ItemInfo.h"
#include "menu/MenuUrbanControl.h"
#include "menu/Paralax_plane.h"
#include "menu/VR_ScalerButton.h"
#include "platform/app/Preferences.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Maths.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "services/PrivacyPolicyController.h"
#include "settings/ORBEKData.h"

namespace orbek {
namespace {

using testing::Launch;
using Click = ButtonControl::ClickMode;

constexpr const char* kButtons = "Menu/CenterMM/Panel/Buttons/";
constexpr const char* kNav = "Menu/Tutorial/Pages/Nav/";
constexpr const char* kTutorial = "Menu/Tutorial";
const std::vector<std::string> kEveryButton = {
    "Menu/CenterMM/Panel/Buttons/Start", "Menu/CenterMM/Panel/Buttons/VR",
    "Menu/CenterMM/Panel/Buttons/Tutorial", "Menu/Tutorial/Pages/Nav/Back",
    "Menu/Tutorial/Pages/Nav/Next"};
const std::vector<std::string> kPages = {"Menu/Tutorial/Pages/Page1", "Menu/Tutorial/Pages/Page2",
                                         "Menu/Tutorial/Pages/Page3"};
// The menu's intro lasts 1.5 s; a little more for the frames around it.
constexpr int kIntroFrames = 110;
// Frames of gaze that surely fill the ring (21 physics steps) and finish the glide.
constexpr int kDwellFrames = 90;
// Frames for a click's glide and its actions.
constexpr int kClickFrames = 30;

SceneObject& head() {
  return *CamPlatformManager::getRatatedHead();
}

SceneObject& reticle() {
  return head().node().find("Reticle")->object();
}

void lookAt(const SceneObject& target) {
  Node& h = head().node();
  h.setRotation(math::lookRotation(target.node().position() - h.position()));
}

// Down at the floor beyond the panel: scenery, not a control.
void lookAtTheFloor() {
  head().node().setRotation(math::lookRotation({0.0f, -1.0f, 1.2f}));
}

Camera& eyeCamera(const char* name) {
  for (Camera* camera :
       CamPlatformManager::localCPM()->ActualTransform->getComponentsInChildren<Camera>(true))
    if (camera->object().name() == name)
      return *camera;
  throw std::runtime_error(std::string("no camera ") + name);
}

// The phone menu after its intro, the head turned by the test (a phone without a gyroscope,
// which starts in the single view), switched to the view the test asks for as the VR ON / OFF
// button does.
class PhoneMenu : public ::testing::Test {
 protected:
  void enter(bool stereo) {
    Preferences::setInt("acceptedprivacy", PrivacyPolicyController::kConsentGiven);
    Input::injectSupportsGyroscope(false);
    game = std::make_unique<Launch>();
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(game->framesUntilScene("StartMenu", 8));
    game->frames(1 + kIntroFrames);
    ASSERT_TRUE(game->object("Menu/CenterMM").activeInHierarchy());
    if (ORBEKData::vrMode() != stereo) {
      ORBEKData::vrMode(stereo);
      CamPlatformManager::VRMode(stereo);
    }
  }
  Paralax_plane& pager() const { return game->component<Paralax_plane>(kTutorial); }
  void dwellOn(const std::string& button) {
    lookAt(game->object(button));
    game->frames(kDwellFrames);
  }
  void openTheTutorial() {
    dwellOn(std::string(kButtons) + "Tutorial");
    ASSERT_TRUE(game->object("Menu/Tutorial/Pages/Nav").activeSelf());
    ASSERT_EQ(pager().thisN, 0);
  }
  // A press and release of the left button that both fall before the next frame, at the
  // screen point where the camera shows the object.
  void quickClickOn(const std::string& path, const Camera& camera) {
    const glm::vec3 at = camera.worldToScreenPoint(game->object(path).node().position());
    Input::injectMousePosition({at.x, at.y});
    Input::injectMouseButton(0, true);
    Input::injectMouseButton(0, false);
    game->frames(kClickFrames);
  }
  // The pointer let go: the head rests on the page, away from every button, and the mouse
  // points.
  void useTheMouse() {
    lookAt(game->object("Menu/Tutorial/Pages/This"));
    game->engine->system<PointerSystem>().usePointersForView(false);
  }

  std::unique_ptr<Launch> game;
};

TEST_F(PhoneMenu, NextPressedTwiceByGazeReachesTheLastPage) {
  enter(true);
  openTheTutorial();
  const std::string next = std::string(kNav) + "Next";
  dwellOn(next);
  EXPECT_EQ(pager().thisN, 1);
  game->frames(kDwellFrames);  // the gaze stays: the finished press does not repeat
  EXPECT_EQ(pager().thisN, 1);
  lookAtTheFloor();
  game->frames(5);
  EXPECT_EQ(game->component<MenuUrbanControl>("Menu").CastInfo, std::nullopt);
  EXPECT_EQ(game->component<ButtonControl>(next).Click, Click::none);
  dwellOn(next);
  EXPECT_EQ(pager().thisN, 2);
  EXPECT_TRUE(game->component<ItemInfo>(kPages[2]).look);
}

TEST_F(PhoneMenu, TheHeadsetViewButtonSwitchesTheViewAndBackByGaze) {
  enter(false);
  const std::string vr = std::string(kButtons) + "VR";
  dwellOn(vr);
  EXPECT_TRUE(ORBEKData::vrMode());
  EXPECT_FALSE(CamPlatformManager::getMainCam()->enabled());
  EXPECT_TRUE(eyeCamera("RightEye").isActiveAndEnabled());
  lookAtTheFloor();
  game->frames(5);
  dwellOn(vr);
  EXPECT_FALSE(ORBEKData::vrMode());
  EXPECT_TRUE(CamPlatformManager::getMainCam()->enabled());
}

// The mouse stays on NEXT: each quick click is a press of its own.
TEST_F(PhoneMenu, QuickClicksOnTheSameButtonEachPressIt) {
  enter(false);
  openTheTutorial();
  useTheMouse();
  const Camera& view = *CamPlatformManager::getMainCam();
  const std::string next = std::string(kNav) + "Next";
  quickClickOn(next, view);
  EXPECT_EQ(pager().thisN, 1);
  quickClickOn(next, view);
  EXPECT_EQ(pager().thisN, 2);
  quickClickOn(std::string(kNav) + "Back", view);
  EXPECT_EQ(pager().thisN, 1);
}

// In the split view the click lands on the right eye's picture of the button.
TEST_F(PhoneMenu, AClickOnTheRightEyesPictureOfAButtonPressesIt) {
  enter(true);
  openTheTutorial();
  useTheMouse();
  const Camera& right = eyeCamera("RightEye");
  const std::string next = std::string(kNav) + "Next";
  const glm::vec3 at = right.worldToScreenPoint(game->object(next).node().position());
  ASSERT_GT(at.x, game->engine->system<RenderSystem>().screenWidth() / 2.0f);
  quickClickOn(next, right);
  EXPECT_EQ(pager().thisN, 1);
  quickClickOn(next, eyeCamera("LeftEye"));
  EXPECT_EQ(pager().thisN, 2);
}

// A copy of the shipped button template, on the menu's panel.
TEST_F(PhoneMenu, TheDwellButtonsValuesGlideHoverAndTouchWithinThePlate) {
  enter(true);
  SceneObject& copy = TemplateRef{"MenuButton"}.instantiate(
      *game->engine, &game->object("Menu/CenterMM/Panel").node());
  game->frames(1);
  auto& button = *copy.getComponent<ButtonControl>();
  const float plateDepth = button._base->node().localPosition().z - button.OffsetBase_Z;
  EXPECT_GT(button.clickBias, 0.0f);
  EXPECT_LT(button.clickBias, plateDepth) << "a finger behind the face would touch it";

  button.ClickButton();
  int glideSteps = 0;
  while (button.Click == Click::CardBoard && glideSteps < 100) {
    game->engine->runPhysicsSteps(1);
    ++glideSteps;
  }
  EXPECT_EQ(button.Click, Click::Finish);
  EXPECT_GE(glideSteps, 5) << "the glide is seen";
  EXPECT_LE(glideSteps, 15) << "and quick";

  auto& hover = *copy.getComponent<VR_ScalerButton>();
  auto grown = [](const UIRect& rect, const glm::vec2& from, const glm::vec2& to) {
    return (rect.size().x - from.x) / (to.x - from.x);
  };
  hover.OnHover();
  for (int i = 0; i < 600 && hover.animationWork; ++i)
    game->frames(1);
  EXPECT_FALSE(hover.animationWork);
  EXPECT_GE(grown(*hover.BaseButton, hover.MinSizeBase, hover.MaxSizeBase), 0.9f);
  EXPECT_GE(grown(*hover.Background, hover.MinSizeBack, hover.MaxSizeBack), 0.9f);
  hover.OnLeave();
  for (int i = 0; i < 600 && hover.animationWork; ++i)
    game->frames(1);
  EXPECT_LE(grown(*hover.BaseButton, hover.MinSizeBase, hover.MaxSizeBase), 0.1f);
  EXPECT_LE(grown(*hover.Background, hover.MinSizeBack, hover.MaxSizeBack), 0.1f);
}

TEST_F(PhoneMenu, EveryCaptionFitsOnItsButton) {
  enter(true);
  for (const std::string& path : kEveryButton) {
    auto& caption = game->component<Text>(path + "/Face/Caption");
    const float face = game->component<Image>(path + "/Face").size().x;
    EXPECT_LT(caption.preferredWidth(), face) << path;
  }
}

TEST_F(PhoneMenu, TheReticleSitsOnWhatTheHeadLooksAt) {
  enter(true);
  ASSERT_TRUE(reticle().activeSelf());
  const SceneObject& start = game->object(std::string(kButtons) + "Start");
  lookAt(start);
  game->frames(2);
  const float toButton = glm::length(start.node().position() - head().node().position());
  const auto& dot = *reticle().getComponent<GazeReticle>();
  EXPECT_NEAR(dot.distance(), toButton, 0.01f);
  EXPECT_NEAR(glm::length(reticle().node().position() - head().node().position()), toButton, 0.01f);
  EXPECT_NEAR(reticle().node().localScale().x, dot.sizePerMetre * dot.distance(), 1e-7f);
  lookAtTheFloor();
  game->frames(2);
  EXPECT_GT(dot.distance(), toButton);  // on the floor, further down
  EXPECT_LT(dot.distance(), dot.farthest);
}

// The head looks straight at the window's text, a metre away. One canvas unit a millimetre, the
// dot 20 of them across at a metre: over a degree.
TEST(MenuReticle, TheConsentScreenShowsTheDotOnItsWindow) {
  Launch game;
  ASSERT_TRUE(game.start());
  game.frames(3);
  ASSERT_TRUE(game.object("Window").activeInHierarchy());
  ASSERT_TRUE(reticle().activeInHierarchy());
  const auto& dot = *reticle().getComponent<GazeReticle>();
  EXPECT_NEAR(dot.distance(), 1.0f, 0.01f);
  const float across = reticle().node().find("Dot")->object().getComponent<Image>()->size().x *
                       reticle().node().localScale().x / dot.distance();
  EXPECT_GT(glm::degrees(across), 1.0f);
}

TEST(MenuLoad, NoTutorialPageShowsOverTheRecordsAsTheMenuAppears) {
  Preferences::setInt("acceptedprivacy", PrivacyPolicyController::kConsentGiven);
  Launch game;
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.framesUntilScene("StartMenu", 8));
  for (int frame = 0; frame < 3; ++frame) {
    for (const std::string& page : kPages)
      for (const Graphic* part : game.object(page).getComponentsInChildren<Graphic>(true))
        EXPECT_EQ(part->color().a, 0.0f) << part->object().path() << " at frame " << frame;
    game.frames(1);
  }
}

// The intro's sound plays with the intro, while the player's first-person body waits for its end.
TEST(MenuLoad, TheIntroPlaysItsSoundAndTheBodyWaitsForItsEnd) {
  Preferences::setInt("acceptedprivacy", PrivacyPolicyController::kConsentGiven);
  Launch game;
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.framesUntilScene("StartMenu", 8));
  game.frames(3);
  const auto& intro = game.component<AudioSource>("Menu/IntroSound");
  EXPECT_TRUE(intro.isPlaying());
  EXPECT_EQ(intro.clip()->name(), "Intro");
  EXPECT_FALSE(game.object("Player/Avatar").activeSelf());
  game.frames(kIntroFrames);
  EXPECT_TRUE(game.object("Player/Avatar").activeSelf());
}

// In the single view the whole panel and the tutorial's buttons lie inside the window.
TEST_F(PhoneMenu, TheSingleViewShowsThePanelAndTheTutorialButtonsWhole) {
  enter(false);
  const Camera& view = *CamPlatformManager::getMainCam();
  auto inView = [&](const std::string& path, const glm::vec2& size) {
    const Node& node = game->object(path).node();
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f}) {
        const glm::vec3 corner = node.transformPoint({x * size.x, y * size.y, 0.0f});
        const glm::vec3 v = view.worldToViewportPoint(corner);
        EXPECT_TRUE(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f)
            << path << " corner " << x << "," << y << " at " << v.x << "," << v.y;
      }
  };
  const std::string frame = "Menu/CenterMM/Panel/Frame";
  inView(frame, game->component<Image>(frame).size());
  openTheTutorial();
  for (const char* nav : {"Back", "Next"}) {
    const std::string base = std::string(kNav) + nav + "/Base";
    inView(base, game->component<Image>(base).size());
  }
}

// Keys only: the yaw keys turn the head to START (the arrows tilt it down to its row), and
// the gaze's dwell presses it.
TEST(MenuKeys, TheTurnKeysBringTheGazeToStart) {
  Preferences::setInt("acceptedprivacy", PrivacyPolicyController::kConsentGiven);
  Launch game;
  auto& input = game.engine->system<InputSystem>();
  input.setStandInsEnabled(true);
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.framesUntilScene("StartMenu", 8));
  game.frames(1 + kIntroFrames);
  const std::string start = std::string(kButtons) + "Start";
  testing::ClickCounter::registerForTests();
  auto* counter = game.object(start).addComponent<testing::ClickCounter>();
  game.component<ButtonControl>(start).ClickEvents.add(*counter, "Count");
  auto key = [&](SDL_Keycode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = code;
    input.handleEvent(event);
  };
  const auto& menu = game.component<MenuUrbanControl>("Menu");
  auto onStart = [&] { return menu.CastInfo && menu.CastInfo->object == &game.object(start); };
  bool turning = false;
  bool tilting = false;
  int frames = 0;
  for (; frames < 600 && !onStart(); ++frames) {
    // Steer the way a player does, by what the view shows: START right of and below the middle.
    const glm::vec3 seen = glm::inverse(head().node().rotation()) *
                           (game.object(start).node().position() - head().node().position());
    const bool turn = seen.x > 0.02f;
    const bool tilt = seen.y < -0.01f;
    if (turn != turning)
      key(SDLK_x, turning = turn);
    if (tilt != tilting)
      key(SDLK_DOWN, tilting = tilt);
    game.frames(1);
  }
  key(SDLK_x, false);
  key(SDLK_DOWN, false);
  ASSERT_TRUE(onStart()) << "after " << frames << " frames";
  EXPECT_GT(input.standIns().yawDegrees(), 5.0f);  // the head turned right to START
  // START's actions take the player into the ride, which replaces the menu and its counter.
  bool pressed = false;
  for (int i = 0; i < kDwellFrames && !pressed && game.sceneName() == "StartMenu"; ++i) {
    pressed = counter->count > 0;
    game.frames(1);
  }
  EXPECT_TRUE(pressed || game.sceneName() == "Game");
  input.setStandInsEnabled(false);
}

}  // namespace
}  // namespace orbek
