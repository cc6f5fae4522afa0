// Pointers (gaze, mouse, touch) entering, leaving and clicking colliders and UI graphics,
// driven frame by frame through the headless engine.
#include "platform/ui/PointerSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiComponents.h"

namespace orbek {
namespace {

using nlohmann::json;
using Log = std::vector<std::string>;

// Writes "<object> enter|exit|click" for each pointer hook it receives.
class PointerLog : public Component {
 public:
  void onPointerEnter() override { record("enter"); }
  void onPointerExit() override { record("exit"); }
  void onPointerClick() override { record("click"); }
  // Has to be set before the first pointer hook arrives, because record() writes through it
  // unchecked.
  Log* log = nullptr;

 private:
  void record(const char* what) { log->push_back(object().name() + " " + what); }
};

constexpr float kFrame = 1.0f / 60.0f;

// Holds an engine with a tagged camera on a head at the origin, which looks along +z until a test
// turns it. Tests place targets with box() or panel(), inject input, run frames and compare the
// collected log.
class PointerSystemTest : public ::testing::Test {
 protected:
  PointerSystemTest() {
    head.setTag("MainCamera");
    head.addComponent<Camera>();
  }

  void frame() { engine.advanceFrame(kFrame); }
  // Turns the head to look at a world point.
  void lookAt(const glm::vec3& point) {
    // Yaw is measured from +z towards +x, and pitch is negated because a positive turn about x
    // tips the view down. Looking at (5, 0, 0) gives yaw 90, and looking at (0, 5, 5) gives pitch
    // -45.
    const glm::vec3 d = point - head.node().position();
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    head.node().setEulerAngles({pitch, yaw, 0.0f});
  }
  // Hands the log over in the same step that adds the component, so no hook can find it unset.
  SceneObject& logged(SceneObject& object) {
    object.addComponent<PointerLog>()->log = &log;
    return object;
  }
  SceneObject& box(const std::string& name, const glm::vec3& position) {
    SceneObject& object = engine.createObject(name);
    object.node().setPosition(position);
    object.addComponent<BoxCollider>();
    return logged(object);
  }
  // A world-space canvas of one 1 m square image at `position`, facing the head.
  Image& panel(const std::string& name, const glm::vec3& position) {
    SceneObject& canvasObject = engine.createObject(name + "Canvas");
    canvasObject.node().setPosition(position);
    // Makes a hundred canvas units one metre in the world.
    canvasObject.node().setLocalScale(glm::vec3(0.01f));
    canvasObject.addComponent<Canvas>();
    SceneObject& object = engine.createObject(name);
    // With false the child keeps its local placement and so takes over the canvas's position and
    // scale, instead of staying where it was in the world.
    object.node().setParent(&canvasObject.node(), false);
    logged(object);
    return *object.addComponent<Image>();
  }

  // Members are initialized in the order of their declaration, and the ones below ask the engine
  // for their values, so it has to come first.
  Engine engine;
  InputSystem& input = engine.system<InputSystem>();
  RenderSystem& render = engine.system<RenderSystem>();
  PhysicsWorld& physics = engine.system<PhysicsWorld>();
  PointerSystem& pointers = engine.system<PointerSystem>();
  SceneObject& head = engine.createObject("Head");
  Log log;
};

// Each pointer in turn aims at a box, presses, lets go and aims away.
TEST_F(PointerSystemTest, EachPointerEntersClicksAndExits) {
  const glm::vec2 centre(640.0f, 360.0f);  // the null screen is 1280 x 720
  const glm::vec2 corner(5.0f, 5.0f);
  struct Case {
    PointerKind kind;
    // Called with true to point at the box and with false to point past it.
    std::function<void(bool)> aim;
    std::function<void(bool)> press;
    std::vector<Log> expected;  // after: aiming, pressing, letting go, aiming away
  };
  // The point (5, 0, 0) lies a quarter turn to the right, well clear of the box straight ahead.
  const auto gazeAim = [this](bool on) { lookAt(on ? glm::vec3(0, 0, 5) : glm::vec3(5, 0, 0)); };
  const auto mouseAim = [&](bool on) {
    // The head faces the box in both positions, so that the cursor alone decides whether the ray
    // meets it.
    lookAt({0, 0, 5});
    Input::injectMousePosition(on ? centre : corner);
  };
  const auto primary = [](bool down) { Input::injectHeadsetButton(HeadsetButton::Primary, down); };
  const auto enterKey = [](bool down) { Input::injectKey(KeyCode::Return, down); };
  const auto leftButton = [](bool down) { Input::injectMouseButton(0, down); };
  // The log is not cleared between the steps, so each entry repeats the events before it. The
  // click comes with the release, not with the press.
  const std::vector<Log> hoverThenClick = {{"Box enter"},
                                           {"Box enter"},
                                           {"Box enter", "Box click"},
                                           {"Box enter", "Box click", "Box exit"}};
  const Case cases[] = {
      {PointerKind::Gaze, gazeAim, primary, hoverThenClick},
      {PointerKind::Gaze, gazeAim, enterKey, hoverThenClick},
      {PointerKind::Gaze, gazeAim, leftButton, hoverThenClick},
      {PointerKind::Mouse, mouseAim, leftButton, hoverThenClick},
      // A finger is only there while it touches.
      {PointerKind::Touch,
       mouseAim,
       leftButton,
       {{},
        {"Box enter"},
        {"Box enter", "Box click", "Box exit"},
        {"Box enter", "Box click", "Box exit"}}},
  };
  // One box serves all cases, which works because each case ends with the pointer off it.
  box("Box", {0, 0, 5});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    log.clear();
    // Only the pointer under test stays on. The left button presses for gaze, mouse and touch
    // alike, so another enabled pointer could add events of its own.
    for (size_t k = 0; k < kPointerKindCount; ++k)
      pointers.setPointerEnabled(static_cast<PointerKind>(k),
                                 static_cast<PointerKind>(k) == c.kind);
    // Input is injected before the frame that is to see it, and the log is read only after that
    // frame.
    c.aim(true);
    frame();
    EXPECT_EQ(log, c.expected[0]);
    c.press(true);
    frame();
    EXPECT_EQ(log, c.expected[1]);
    c.press(false);
    frame();
    EXPECT_EQ(log, c.expected[2]);
    c.aim(false);
    frame();
    EXPECT_EQ(log, c.expected[3]);
    // Also needed by the next case: switching off a pointer that still hovered over the box would
    // write an exit into the freshly cleared log.
    EXPECT_EQ(pointers.hovered(c.kind), nullptr);
  }
}

// A click quicker than a frame: the frame sees the button go down and up, never held.
TEST_F(PointerSystemTest, APressAndReleaseBetweenTwoFramesIsAClick) {
  box("Box", {0, 0, 5});
  lookAt({0, 0, 5});
  frame();
  for (PointerKind kind : {PointerKind::Gaze, PointerKind::Mouse, PointerKind::Touch}) {
    SCOPED_TRACE(static_cast<int>(kind));
    for (size_t k = 0; k < kPointerKindCount; ++k)
      pointers.setPointerEnabled(static_cast<PointerKind>(k), static_cast<PointerKind>(k) == kind);
    Input::injectMousePosition({640.0f, 360.0f});
    frame();
    log.clear();
    Input::injectMouseButton(0, true);
    Input::injectMouseButton(0, false);
    frame();
    const Log touched = {"Box enter", "Box click", "Box exit"};  // a finger lifts at once
    EXPECT_EQ(log, kind == PointerKind::Touch ? touched : Log{"Box click"});
  }
}

// Let go and pressed again before the frame: the first press clicks, the second is held.
TEST_F(PointerSystemTest, AReleaseAndANewPressBetweenTwoFramesClickOnceAndHoldOn) {
  box("Box", {0, 0, 5});
  lookAt({0, 0, 5});
  frame();
  Input::injectHeadsetButton(HeadsetButton::Primary, true);
  frame();
  Input::injectHeadsetButton(HeadsetButton::Primary, false);
  Input::injectHeadsetButton(HeadsetButton::Primary, true);
  frame();
  EXPECT_EQ(log, (Log{"Box enter", "Box click"}));
  Input::injectHeadsetButton(HeadsetButton::Primary, false);
  frame();
  EXPECT_EQ(log, (Log{"Box enter", "Box click", "Box click"}));
}

// In a split view each eye's camera holds its half of the screen: the mouse points through the
// camera under it.
TEST_F(PointerSystemTest, TheMousePointsThroughTheCameraWhoseHalfItIsOn) {
  head.getComponent<Camera>()->setEnabled(false);
  auto eye = [&](const char* name, float x, float left) -> SceneObject& {
    SceneObject& object = engine.createObject(name);
    object.node().setPosition({x, 0, 0});
    object.addComponent<Camera>()->setRect({left, 0.0f, 0.5f, 1.0f});
    return object;
  };
  eye("LeftEye", -1.0f, 0.0f);
  eye("RightEye", 1.0f, 0.5f);
  box("Left", {-1, 0, 5});
  box("Right", {1, 0, 5});
  pointers.usePointersForView(false);
  Input::injectMousePosition({960.0f, 360.0f});  // the middle of the right half
  frame();
  EXPECT_EQ(pointers.hovered(PointerKind::Mouse), engine.activeScene().find("Right"));
  Input::injectMousePosition({320.0f, 360.0f});
  frame();
  EXPECT_EQ(pointers.hovered(PointerKind::Mouse), engine.activeScene().find("Left"));
}

TEST_F(PointerSystemTest, APressThatEndsElsewhereIsNoClick) {
  box("Left", {-2, 0, 5});
  box("Right", {2, 0, 5});
  lookAt({-2, 0, 5});
  frame();
  Input::injectHeadsetButton(HeadsetButton::Primary, true);
  frame();
  // The button is still held while the gaze moves on. Exit and enter go on as usual during a
  // press.
  lookAt({2, 0, 5});
  frame();
  // The press began on Left and ends on Right. A click needs both on the same target, so neither
  // gets one.
  Input::injectHeadsetButton(HeadsetButton::Primary, false);
  frame();
  EXPECT_EQ(log, (Log{"Left enter", "Left exit", "Right enter"}));
}

// The nearest of what the ray meets; UI and colliders compete by distance.
TEST_F(PointerSystemTest, TheNearestTargetTakesThePointer) {
  struct Case {
    const char* name;
    float boxA, boxB;  // distances of two boxes (0: none)
    float panel;       // distance of a UI panel (0: none)
    const char* entered;
  };
  // Box A is created before box B in every case, so the second case shows that distance decides
  // and not the order of creation.
  const Case cases[] = {
      {"near box before far box", 5, 10, 0, "A enter"},
      {"far box listed first", 10, 5, 0, "B enter"},
      {"panel before the boxes", 5, 10, 3, "Panel enter"},
      {"box before the panel", 5, 0, 8, "A enter"},
  };
  for (const Case& c : cases) {
    // Hides the fixture's engine: each case needs a scene of its own, without the boxes of the
    // case before. The camera here carries no tag, unlike the fixture's, and the gaze still has to
    // start from it.
    Engine engine;
    engine.system<InputSystem>();
    engine.system<RenderSystem>();
    engine.system<PhysicsWorld>();
    PointerSystem& system = engine.system<PointerSystem>();
    Log seen;
    SceneObject& camera = engine.createObject("Head");
    camera.addComponent<Camera>();
    const auto addLogged = [&](SceneObject& o) { o.addComponent<PointerLog>()->log = &seen; };
    for (auto [name, distance] : {std::pair{"A", c.boxA}, std::pair{"B", c.boxB}}) {
      // A box at distance 0 would sit on the camera itself, so the value is free to mean that
      // there is none.
      if (distance == 0)
        continue;
      SceneObject& o = engine.createObject(name);
      o.node().setPosition({0, 0, distance});
      o.addComponent<BoxCollider>();
      addLogged(o);
    }
    if (c.panel != 0) {
      SceneObject& canvas = engine.createObject("Canvas");
      canvas.node().setPosition({0, 0, c.panel});
      canvas.node().setLocalScale(glm::vec3(0.01f));
      canvas.addComponent<Canvas>();
      SceneObject& o = engine.createObject("Panel");
      o.node().setParent(&canvas.node(), false);
      o.addComponent<Image>();
      addLogged(o);
    }
    engine.advanceFrame(kFrame);
    // Compares the whole log, so a second target entered behind the nearest one would fail the
    // test as well.
    EXPECT_EQ(seen, Log{c.entered}) << c.name;
    ASSERT_NE(system.hovered(PointerKind::Gaze), nullptr) << c.name;
  }
}

TEST_F(PointerSystemTest, AnOverlayGraphicComesBeforeAnyCollider) {
  box("Box", {0, 0, 2});
  // Stands four metres behind the box, so by distance alone the box would win.
  Image& hud = panel("Hud", {0, 0, 6});
  hud.canvas()->setRenderMode(CanvasRenderMode::Overlay);
  frame();
  EXPECT_EQ(log, Log{"Hud enter"});
}

// The label on a button points at the button: it is highlighted and its click runs.
TEST_F(PointerSystemTest, AButtonUnderItsLabelHighlightsAndClicks) {
  Image& face = panel("Start", {0, 0, 4});
  SceneObject& buttonObject = face.object();
  Button& button = *buttonObject.addComponent<Button>();
  // The button tints this graphic, which is why the highlight can be read from the face below.
  button.setTargetGraphic(&face);
  int clicks = 0;
  button.onClick.subscribe([&] { ++clicks; });
  SceneObject& label = engine.createObject("Label");
  // The label is in front of the button's face and so meets the ray first, but it handles no
  // pointer events itself. They go up to the button's object, which is also what hovered()
  // reports.
  label.node().setParent(&buttonObject.node(), false);
  label.node().setLocalPosition({0, 0, -1});  // a little towards the viewer
  label.addComponent<Text>()->setText("Start");

  frame();
  EXPECT_TRUE(button.highlighted());
  EXPECT_EQ(pointers.hovered(PointerKind::Gaze), &buttonObject);
  EXPECT_EQ(face.tint(), button.highlightedColor());
  Input::injectHeadsetButton(HeadsetButton::Primary, true);
  frame();
  Input::injectHeadsetButton(HeadsetButton::Primary, false);
  frame();
  EXPECT_EQ(clicks, 1);
  // One enter for all the frames so far: resting on a target, or pressing on it, does not enter it
  // again.
  EXPECT_EQ(log, (Log{"Start enter", "Start click"}));

  button.setInteractable(false);  // still highlighted in state, but no click
  Input::injectHeadsetButton(HeadsetButton::Primary, true);
  frame();
  Input::injectHeadsetButton(HeadsetButton::Primary, false);
  frame();
  EXPECT_EQ(clicks, 1);

  // A quarter turn to the right takes the gaze off the button, and the highlight goes even though
  // the button is not interactable.
  lookAt({10, 0, 0});
  frame();
  EXPECT_FALSE(button.highlighted());
}

TEST_F(PointerSystemTest, ACheckBoxTogglesOnEachClick) {
  Image& box = panel("Consent", {0, 0, 4});
  Toggle& toggle = *box.object().addComponent<Toggle>();
  // Press and release are spread over two frames, so that the target sees the press begin on it
  // and then end on it.
  const auto click = [&] {
    Input::injectMouseButton(0, true);
    frame();
    Input::injectMouseButton(0, false);
    frame();
  };
  click();
  EXPECT_TRUE(toggle.isOn());
  click();
  EXPECT_FALSE(toggle.isOn());
}

TEST_F(PointerSystemTest, ATargetDestroyedWhileHoveredIsForgottenWithoutAnExit) {
  // Both boxes lie on the same line of sight, so the far one is uncovered as soon as the near one
  // is gone.
  SceneObject& near = box("Near", {0, 0, 5});
  box("Far", {0, 0, 10});
  frame();
  Input::injectHeadsetButton(HeadsetButton::Primary, true);
  frame();
  engine.destroy(near);
  frame();
  // The log holds no "Near exit", because a destroyed object gets no more hooks. The pointer goes
  // straight on to the next target.
  EXPECT_EQ(log, (Log{"Near enter", "Far enter"}));
  Input::injectHeadsetButton(HeadsetButton::Primary, false);
  frame();  // the press began on the destroyed target: no click anywhere
  EXPECT_EQ(log, (Log{"Near enter", "Far enter"}));
  EXPECT_EQ(pointers.hovered(PointerKind::Gaze)->name(), "Far");
}

TEST_F(PointerSystemTest, DisabledAndInactiveThingsTakeNoPointerEvents) {
  SceneObject& target = box("Box", {0, 0, 5});
  target.getComponent<PointerLog>()->setEnabled(false);
  frame();
  EXPECT_TRUE(log.empty());

  // Switched on again first, so that the empty log below can only come from the inactive object.
  target.getComponent<PointerLog>()->setEnabled(true);
  target.setActive(false);  // its collider leaves the world
  frame();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(pointers.hovered(PointerKind::Gaze), nullptr);

  Image& image = panel("Panel", {0, 0, 3});
  // The ray passes through a graphic that is no raycast target, although it is still drawn.
  image.setRaycastTarget(false);
  frame();
  EXPECT_TRUE(log.empty());
  image.setRaycastTarget(true);
  frame();
  EXPECT_EQ(log, Log{"Panel enter"});

  // A button switched off while pointed at loses its highlight and passes the events on.
  Button& button = *image.object().addComponent<Button>();
  // Called by hand because no frame runs between adding the button and this check, so the pointer
  // system has had no chance to highlight it.
  button.onPointerEnter();
  button.setEnabled(false);
  EXPECT_FALSE(button.highlighted());

  // A pointer switched off leaves what it was on.
  pointers.setPointerEnabled(PointerKind::Gaze, false);
  // The exit is written within the call that switches the pointer off, before any frame runs. The
  // frame after it adds nothing more.
  EXPECT_EQ(log, (Log{"Panel enter", "Panel exit"}));
  frame();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(PointerSystemTest, NoCameraMeansNoPointerButGazeSurvives) {
  box("Box", {0, 0, 5});
  // Without an enabled camera there is no ray to cast. The pointer itself stays switched on, so it
  // works again once the camera is back.
  head.getComponent<Camera>()->setEnabled(false);
  frame();
  EXPECT_TRUE(log.empty());
  head.getComponent<Camera>()->setEnabled(true);
  frame();
  EXPECT_EQ(log, Log{"Box enter"});
}

// Scene data binds the pointer events of an object to operations by name.
TEST_F(PointerSystemTest, SceneDataBindsPointerEventsByName) {
  registerUiComponents();
  registerPhysicsComponents();
  const auto call = [](const char* object, const char* operation, json argument = nullptr) {
    json entry = {{"object", object}, {"component", "Toggle"}, {"operation", operation}};
    if (!argument.is_null())
      entry["argument"] = argument;
    return json::array({entry});
  };
  const json scene = {
      {"objects",
       {{{"name", "Eye"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
        {{"name", "Lamp"},
         {"transform", {{"position", {0, 0, 5}}}},
         {"components",
          {{{"type", "BoxCollider"}},
           {{"type", "PointerEvents"},
            {"fields",
             {{"onPointerEnter", call("Hover", "setIsOn", true)},
              {"onPointerExit", call("Hover", "setIsOn", false)},
              {"onPointerClick", call("Clicked", "toggle")}}}}}}},
        {{"name", "Hover"}, {"components", {{{"type", "Toggle"}}}}},
        {{"name", "Clicked"}, {"components", {{{"type", "Toggle"}}}}}}}};
  engine.destroy(head);  // the scene brings its own camera
  SceneLoader::registerSceneText(engine.scenes(), "Pointing", scene.dump(), "pointing.json");
  ASSERT_TRUE(engine.scenes().loadScene("Pointing")) << engine.scenes().lastError();
  auto* hover = engine.findObject("Hover")->getComponent<Toggle>();
  auto* clicked = engine.findObject("Clicked")->getComponent<Toggle>();
  SceneObject& eye = *engine.findObject("Eye");

  eye.node().setEulerAngles({0, 90, 0});  // the lamp was under the gaze as the scene came
  for (int i = 0; i < 30; ++i)
    frame();
  eye.node().setEulerAngles({0, 0, 0});
  frame();
  EXPECT_TRUE(hover->isOn());
  Input::injectHeadsetButton(HeadsetButton::Primary, true);
  frame();
  Input::injectHeadsetButton(HeadsetButton::Primary, false);
  frame();
  EXPECT_TRUE(clicked->isOn());
  eye.node().setEulerAngles({0, 90, 0});
  frame();
  EXPECT_FALSE(hover->isOn());
}

// A scene that comes under a still pointer (a menu loaded while the head looks where its start
// button is) is not chosen by it: the pointer has to come onto a thing to enter it. One that
// was on a thing of the scene before, kept across the load, leaves it as usual.
TEST_F(PointerSystemTest, WhatAPointerIsOnWhenASceneLoadsIsNotEnteredUntilItComesOntoIt) {
  registerPhysicsComponents();
  const json scene = {{"objects",
                       {{{"name", "Button"},
                         {"transform", {{"position", {0, 0, 5}}}},
                         {"components", {{{"type", "BoxCollider"}}}}}}}};
  SceneLoader::registerSceneText(engine.scenes(), "Menu", scene.dump(), "menu.json");
  head.markSurviveLoads();
  ASSERT_TRUE(engine.scenes().loadScene("Menu")) << engine.scenes().lastError();
  logged(*engine.findObject("Button"));
  lookAt({0, 0, -5});
  frame();  // the head's own placement comes a frame after the scene
  lookAt({0, 0, 5});
  for (int i = 0; i < 30; ++i)
    frame();
  EXPECT_TRUE(log.empty()) << log.front();
  lookAt({0, 0, -5});
  frame();
  lookAt({0, 0, 5});
  frame();
  EXPECT_EQ(log, (Log{"Button enter"}));
}

}  // namespace
}  // namespace orbek
