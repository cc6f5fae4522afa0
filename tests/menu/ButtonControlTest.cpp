#include "menu/ButtonControl.h"

#include <gtest/gtest.h>

#include "ClickCounter.h"
#include "platform/core/ClassState.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

using Click = ButtonControl::ClickMode;
using Mode = ORBEKSittings::modesGame;

// A button whose face rests at z 0 in front of a 100 x 50 base plate at z 20, with the two
// fingertips somewhere in the button's local space and a counter as its click action.
struct ButtonRig {
  explicit ButtonRig(Mode mode) {
    ClassState::resetAll();  // each rig is a fresh game
    testing::ClickCounter::registerForTests();
    auto* settings = engine.createObject("Settings").addComponent<ORBEKSittings>();
    settings->Inicializate();
    ORBEKSittings::modeGame(mode);

    SceneObject& buttonObject = engine.createObject("Button");
    buttonObject.setActive(false);
    SceneObject& base = engine.createObject("Base");
    base.node().setParent(&buttonObject.node(), false);
    base.node().setLocalPosition({0, 0, 20});
    auto* baseRect = base.addComponent<UIRect>();
    baseRect->setSize({100, 50});
    SceneObject& face = engine.createObject("Face");
    face.node().setParent(&buttonObject.node(), false);
    SceneObject& effect = engine.createObject("Effect");
    effect.node().setParent(&buttonObject.node(), false);
    left = &engine.createObject("FingerL");
    right = &engine.createObject("FingerR");
    away(*left);
    away(*right);
    counter = engine.createObject("Counter").addComponent<testing::ClickCounter>();

    button = buttonObject.addComponent<ButtonControl>();
    button->_base = baseRect;
    button->_body = face.addComponent<Image>();
    button->_effect = effect.addComponent<Image>();
    button->fingerPoint_L = left;
    button->fingerPoint_R = right;
    button->Scale_Anim = Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    button->ClickEvents.add(*counter, "Count");
    buttonObject.setActive(true);
    engine.advanceFrame(0.0f);  // start: rest depth and press rectangle
  }
  static void away(SceneObject& finger) { finger.node().setLocalPosition({500, 500, 0}); }
  static void at(SceneObject& finger, glm::vec3 p) { finger.node().setLocalPosition(p); }
  void steps(int n = 1) { engine.runPhysicsSteps(n); }
  float faceZ() const { return button->_body->node().localPosition().z; }

  Engine engine;
  ButtonControl* button = nullptr;
  SceneObject* left = nullptr;
  SceneObject* right = nullptr;
  testing::ClickCounter* counter = nullptr;
};

// Most cases drive one rig.
class ButtonControlTest : public ::testing::Test {
 protected:
  std::unique_ptr<ButtonRig> rig;
  ButtonControl* button = nullptr;
  SceneObject* left = nullptr;
  SceneObject* right = nullptr;
  testing::ClickCounter* counter = nullptr;
  void build(Mode mode) {
    rig = std::make_unique<ButtonRig>(mode);
    button = rig->button;
    left = rig->left;
    right = rig->right;
    counter = rig->counter;
  }
  static void at(SceneObject& finger, glm::vec3 p) { ButtonRig::at(finger, p); }
  void steps(int n = 1) { rig->steps(n); }
  float faceZ() const { return rig->faceZ(); }
};

TEST_F(ButtonControlTest, StartReadsTheRestDepthAndThePressRectangle) {
  build(Mode::Sensor);
  EXPECT_EQ(button->OffsetBase_Z, 0.0f);
  EXPECT_EQ(button->wight_s, -50.0f);
  EXPECT_EQ(button->wight_e, 50.0f);
  EXPECT_EQ(button->hight_s, -25.0f);
  EXPECT_EQ(button->hight_e, 25.0f);
}

TEST_F(ButtonControlTest, AFingerThatTouchesThenPushesClicksOncePerPress) {
  build(Mode::Sensor);
  at(*right, {10, 0, 2});  // over the face, touching it in depth
  steps();
  EXPECT_TRUE(button->LOCK_R);
  EXPECT_TRUE(button->lockPres_R);
  at(*right, {10, 0, 12});
  steps();
  EXPECT_EQ(faceZ(), 12.0f);  // the face follows the finger
  EXPECT_EQ(button->Click, Click::none);
  at(*right, {10, 0, 20});
  steps();
  EXPECT_EQ(button->Click, Click::Finish);
  steps(20);  // held pressed: still one click
  EXPECT_EQ(counter->count, 1);

  at(*right, {10, 0, -1});  // back out in front of the face, hovering: the press ends
  steps();
  EXPECT_EQ(button->Click, Click::none);
  at(*right, {10, 0, 20});  // a new push is a new press
  steps(2);
  EXPECT_EQ(counter->count, 2);
}

TEST_F(ButtonControlTest, FingerCasesThatDoNotPush) {
  struct Case {
    std::string name;
    glm::vec3 first, then;
  };
  const Case cases[] = {
      // Slides on already deeper than the face without touching it in depth.
      {"slides in deep", {10, 0, 12}, {10, 0, 20}},
      // The rectangle's bounds are strict.
      {"on the right edge", {50, 0, 2}, {50, 0, 20}},
      {"on the top edge", {0, 25, 2}, {0, 25, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(Mode::Sensor);
    at(*right, c.first);
    steps();
    at(*right, c.then);
    steps(3);
    EXPECT_NE(button->Click, Click::Finish);
    EXPECT_EQ(counter->count, 0);
    EXPECT_LT(faceZ(), 1.0f);
  }
}

TEST_F(ButtonControlTest, WithBothFingersPushingTheFaceFollowsTheDeeperOne) {
  build(Mode::Sensor);
  at(*left, {-10, 0, 1});
  at(*right, {10, 0, 1});
  steps();
  at(*left, {-10, 0, 9});
  at(*right, {10, 0, 14});
  steps();
  EXPECT_EQ(faceZ(), 14.0f);
  at(*left, {-10, 0, 16});
  steps();
  EXPECT_EQ(faceZ(), 16.0f);
}

TEST_F(ButtonControlTest, TheEffectGrowsInTenStepsThenHolds) {
  build(Mode::Sensor);
  at(*right, {10, 0, 1});
  steps();
  at(*right, {10, 0, 20});
  steps();  // reaches the plate: Finish
  ASSERT_EQ(button->Click, Click::Finish);
  for (int i = 1; i <= 10; ++i) {
    steps();
    EXPECT_NEAR(button->sca, 0.1f * i, 1e-5f) << i;
  }
  steps(5);
  EXPECT_FLOAT_EQ(button->sca, 1.0f);
  EXPECT_NEAR(button->_effect->node().localScale().x, 2.0f, 1e-5f);  // 1 + curve(1)
}

TEST_F(ButtonControlTest, PhoneModeGlidesInAfterTheClickAndWaitsForTheGazeToLeave) {
  build(Mode::Phone);
  button->ClickButton();
  EXPECT_EQ(button->Click, Click::CardBoard);
  steps();
  EXPECT_FLOAT_EQ(faceZ(), 10.0f);  // half way to the plate per step
  EXPECT_EQ(button->Click, Click::CardBoard);
  steps();
  EXPECT_FLOAT_EQ(faceZ(), 15.0f);  // within the click bias of the plate
  EXPECT_EQ(button->Click, Click::Finish);
  steps(30);
  EXPECT_EQ(counter->count, 1);
  EXPECT_EQ(button->Click, Click::Finish);
  // A pointer's second click is a new press: it ends the finished one and runs the actions
  // again. One during the glide is part of the press under way.
  button->ClickButton();
  EXPECT_EQ(button->Click, Click::CardBoard);
  button->ClickButton();
  EXPECT_EQ(button->Click, Click::CardBoard);
  steps(5);
  EXPECT_EQ(button->Click, Click::Finish);
  EXPECT_EQ(counter->count, 2);

  button->OnTargetExit();  // the gaze left
  EXPECT_EQ(button->sca, 0.0f);
  steps(20);
  EXPECT_EQ(button->Click, Click::none);
  EXPECT_LT(faceZ(), 0.01f);  // relaxed back to rest
  EXPECT_EQ(counter->count, 2);
}

}  // namespace
}  // namespace orbek
