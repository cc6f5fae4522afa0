#include "menu/MenuUrbanControl.h"

#include <gtest/gtest.h>

#include "menu/ButtonControl.h"
#include "menu/ItemInfo.h"
#include "platform/core/ClassState.h"
#include "platform/core/Maths.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;
using Platform = ORBEKSittings::PlatformMode;
using Click = ButtonControl::ClickMode;

// A menu with a button at x = 0 and a label at x = 10, both 5 units in front of a head that
// the test turns toward one, the other, or nothing.
struct Menu {
  // Where the head looks as the menu comes: off the controls while the menu settles (what a
  // test then turns it from), or already on the button.
  enum class Gaze { OffTheControls, OnTheButtonAsItComes };
  Menu(Mode mode, Platform platform, bool gyro = true, Gaze gaze = Gaze::OffTheControls) {
    ClassState::resetAll();
    engine.system<InputSystem>();
    engine.system<PhysicsWorld>();
    auto* settings = engine.createObject("Settings").addComponent<ORBEKSittings>();
    settings->Inicializate();
    ORBEKSittings::modeGame(mode);
    ORBEKSittings::platformGame(platform);
    ORBEKSittings::haveGyro(gyro);
    ORBEKData::MyScoreRecord = 1500;
    ORBEKData::Final_Game = 3;

    button = makeButton({0, 0, 5});
    label = makeLabel({10, 0, 5});
    head = &engine.createObject("Head");
    fingerR = &engine.createObject("FingerR");
    fingerL = &engine.createObject("FingerL");
    proxy = &engine.createObject("Proxy");
    proxy->node().setParent(&button->object().node(), false);

    SceneObject& menuObject = engine.createObject("Menu");
    menuObject.setActive(false);
    menu = menuObject.addComponent<MenuUrbanControl>();
    menu->finger_R = fingerR;
    menu->finger_L = fingerL;
    menu->MainCam = head;
    menu->localPoint_R = {proxy};
    menu->localPoint_L = {};
    menu->Progress = menuObject.addComponent<Image>();
    menu->Progress->setFillAmount(0.0f);
    for (Text** text : {&menu->ScoreRecord, &menu->Used_bonus, &menu->Crash_Copter,
                        &menu->Crash_Trash, &menu->Fatal_Game, &menu->Complate_Game})
      *text = engine.createObject("Record").addComponent<Text>();
    menu->CenterMM = &engine.createObject("Center");
    menuObject.setActive(true);
    engine.advanceFrame(0.0f);
    if (gaze == Gaze::OffTheControls) {
      lookAway();
      steps(MenuUrbanControl::kSettleSteps);
    }
  }
  ButtonControl* makeButton(glm::vec3 at) {
    SceneObject& object = engine.createObject("Button");
    object.setTag("UI_Button");
    object.setLayer(MenuUrbanControl::kMenuLayer);
    object.node().setPosition(at);
    object.setActive(false);
    object.addComponent<BoxCollider>()->setSize({2, 2, 0.2f});
    auto* control = object.addComponent<ButtonControl>();
    SceneObject& base = engine.createObject("Base");
    base.node().setParent(&object.node(), false);
    base.node().setLocalPosition({0, 0, 0.1f});
    control->_base = base.addComponent<UIRect>();
    SceneObject& face = engine.createObject("Face");
    face.node().setParent(&object.node(), false);
    control->_body = face.addComponent<Image>();
    control->_effect = face.addComponent<Image>();
    control->fingerPoint_L = control->fingerPoint_R = &face;
    control->smth = 0.0f;  // the face stays put: the menu's part is what is tested here
    object.setActive(true);
    return control;
  }
  ItemInfo* makeLabel(glm::vec3 at) {
    SceneObject& object = engine.createObject("Label");
    object.setTag("UI_Label");
    object.setLayer(MenuUrbanControl::kMenuLayer);
    object.node().setPosition(at);
    object.addComponent<BoxCollider>()->setSize({2, 2, 0.2f});
    return object.addComponent<ItemInfo>();
  }
  void lookAt(glm::vec3 target) {
    head->node().setRotation(math::lookRotation(glm::normalize(target), {0, 1, 0}));
  }
  void lookAtButton() { lookAt({0, 0, 5}); }
  void lookAtLabel() { lookAt({10, 0, 5}); }
  void lookAway() { lookAt({0, 0, -5}); }
  float fill() const { return menu->Progress->fillAmount(); }
  void steps(int n) { engine.runPhysicsSteps(n); }

  Engine engine;
  MenuUrbanControl* menu = nullptr;
  ButtonControl* button = nullptr;
  ItemInfo* label = nullptr;
  SceneObject* head = nullptr;
  SceneObject* fingerR = nullptr;
  SceneObject* fingerL = nullptr;
  SceneObject* proxy = nullptr;
};

TEST(MenuUrbanControl, ShowsTheRecordsAtStart) {
  Menu m(Mode::Phone, Platform::CardBoard);
  EXPECT_EQ(m.menu->ScoreRecord->text(), "1500");
  EXPECT_EQ(m.menu->Complate_Game->text(), "3");
  EXPECT_EQ(m.menu->Crash_Trash->text(), "0");
}

// Back from a ride with the head turned where a button is: the menu comes under the gaze and
// waits; a look away and back fills the ring as usual.
TEST(MenuUrbanControl, AButtonTheGazeRestsOnAsTheMenuComesFillsNoRingUntilTheGazeLeavesIt) {
  Menu m(Mode::Phone, Platform::CardBoard, true, Menu::Gaze::OnTheButtonAsItComes);
  m.steps(3 * 21);
  EXPECT_EQ(m.button->Click, Click::none);
  EXPECT_EQ(m.fill(), 0.0f);
  m.lookAway();
  m.steps(1);
  m.lookAtButton();
  m.steps(21);
  EXPECT_NE(m.button->Click, Click::none);
}

TEST(MenuUrbanControl, TwentyStepsOfGazeFillTheRingAndTheTwentyFirstSelects) {
  Menu m(Mode::Phone, Platform::CardBoard);
  m.lookAtButton();
  // Twenty steps bring the fill to exactly 1 while the button is still untouched; the next step
  // both selects and empties the ring. A change in the fill per step shifts this boundary and the
  // looking-away test with it.
  m.steps(20);
  EXPECT_EQ(m.fill(), 1.0f);
  EXPECT_EQ(m.button->Click, Click::none);
  m.steps(1);
  EXPECT_NE(m.button->Click, Click::none);  // selected: the glide has begun
  EXPECT_EQ(m.fill(), 0.0f);
  EXPECT_EQ(m.menu->bc, m.button);
  // The ring starts again while the gaze stays; a second fill does not press again while the
  // button holds its finished state.
  m.button->Click = Click::Finish;
  // Another 21 steps make one whole round of filling and emptying, so the fill of 0 below comes
  // from a completed ring and the unchanged Finish shows that the round did not restart the click.
  m.steps(21);
  EXPECT_EQ(m.button->Click, Click::Finish);
  EXPECT_EQ(m.fill(), 0.0f);
}

TEST(MenuUrbanControl, LookingAwayBeforeTheTwentyFirstStepSelectsNothing) {
  Menu m(Mode::Phone, Platform::CardBoard);
  m.lookAtButton();
  m.steps(20);
  // The ring is already full here, yet the selection needs the gaze to be on the button in the
  // following step as well. Losing the target empties both the ring and the stored hit.
  m.lookAway();
  m.steps(1);
  EXPECT_EQ(m.button->Click, Click::none);
  EXPECT_EQ(m.fill(), 0.0f);
  EXPECT_EQ(m.menu->CastInfo, std::nullopt);
}

// The floor and the street behind the panel are not menu controls: a look past the button onto
// them is a miss, which resets the ring and lets the finished button relax.
TEST(MenuUrbanControl, ScenerySeenPastTheControlsIsAMiss) {
  Menu m(Mode::Phone, Platform::CardBoard);
  SceneObject& ground = m.engine.createObject("Ground");
  ground.node().setPosition({0, 0, -8});
  ground.addComponent<BoxCollider>()->setSize({50, 50, 1});
  m.lookAtButton();
  m.steps(21);
  ASSERT_EQ(m.menu->bc, m.button);
  m.button->Click = Click::Finish;
  m.lookAway();
  m.steps(1);
  EXPECT_EQ(m.menu->CastInfo, std::nullopt);
  EXPECT_EQ(m.fill(), 0.0f);
  EXPECT_EQ(m.button->Click, Click::none);
  EXPECT_EQ(m.menu->bc, nullptr);
}

TEST(MenuUrbanControl, OnAnOculusHeadsetTheButtonSelectsWithoutTheRing) {
  Menu m(Mode::Phone, Platform::Oculus);
  m.lookAtButton();
  // Thirty steps are more than the 21 that would select by gaze on the other platform, so a ring
  // running here would show up as a click.
  m.steps(30);
  EXPECT_EQ(m.button->Click, Click::none);
  EXPECT_EQ(m.fill(), 0.0f);
  Input::injectHeadsetButton(HeadsetButton::Primary, true);
  m.engine.advanceFrame(0.0f);  // the held button is read with the frame's input
  m.steps(1);
  EXPECT_EQ(m.button->Click, Click::CardBoard);
}

TEST(MenuUrbanControl, InSensorModeTheGazeFadesLabelsButNeverSelects) {
  Menu m(Mode::Sensor, Platform::CardBoard);
  m.lookAtButton();
  // Forty steps would be nearly two rounds of the ring in Phone mode.
  m.steps(40);
  EXPECT_EQ(m.button->Click, Click::none);
  EXPECT_EQ(m.fill(), 0.0f);
  m.lookAtLabel();
  // One step is enough for the label to notice the gaze, and one more after looking away to
  // release it and clear the menu's pointer to it.
  m.steps(1);
  EXPECT_TRUE(m.label->look);
  EXPECT_EQ(m.menu->ii, m.label);
  m.lookAway();
  m.steps(1);
  EXPECT_FALSE(m.label->look);
  EXPECT_EQ(m.menu->ii, nullptr);
}

TEST(MenuUrbanControl, CarriesTheFingertipsIntoEveryButtonsSpace) {
  Menu m(Mode::Sensor, Platform::CardBoard);
  m.fingerR->node().setPosition({0.5f, 0.25f, 4.0f});
  m.steps(1);
  // The proxy is a child of the unrotated button at z = 5, so the same point reads z = 4 in the
  // world and 4 - 5 = -1 in the button's space. Checking both shows that the fingertip is carried
  // over in world space and not copied as a local position.
  EXPECT_EQ(m.proxy->node().position(), glm::vec3(0.5f, 0.25f, 4.0f));
  EXPECT_EQ(m.proxy->node().localPosition(), glm::vec3(0.5f, 0.25f, -1.0f));
}

TEST(MenuUrbanControl, WithoutAGyroscopeTheTiltOfThePhoneTiltsTheMenu) {
  Menu m(Mode::Phone, Platform::CardBoard, false);
  Input::injectAcceleration({0, 0, -1});  // lying flat
  // Two hundred frames of 0.05 make ten seconds, time enough for the tilt to settle; the check
  // allows half a degree rather than asking for the exact angle.
  for (int i = 0; i < 200; ++i)
    m.engine.advanceFrame(0.05f);
  const glm::quat target = math::euler({-90.0f, 0.0f, 0.0f});
  EXPECT_LT(math::angle(m.menu->CenterMM->node().localRotation(), target), 0.5f);
}

}  // namespace
}  // namespace orbek
