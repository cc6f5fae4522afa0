#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SdlEvents.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

using testing::SdlEventQueue;

// Both callbacks write to one journal, so the tests see their order and any repeated call, not
// just that they ran.
class PauseRecorder : public Component {
 public:
  void onPause() override { journal.push_back("pause"); }
  void onResume() override { journal.push_back("resume"); }
  std::vector<std::string> journal;
};

// SetUp asks for the InputSystem before any frame runs and ignores the reference it gets back.
class InputSystemEvents : public ::testing::Test {
 protected:
  void SetUp() override { engine.system<InputSystem>(); }
  void frame() { engine.advanceFrame(1.0f / 60.0f); }
  SdlEventQueue queue;
  Engine engine;
};

TEST_F(InputSystemEvents, KeyEventsBecomeTheGamesKeys) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  };
  // Escape and the phone's back key share one KeyCode, while Return and keypad Enter stay apart.
  const Case cases[] = {
      {SDLK_a, KeyCode::A},
      {SDLK_z, KeyCode::Z},
      {SDLK_0, KeyCode::Alpha0},
      {SDLK_7, KeyCode::Alpha7},
      {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_AC_BACK, KeyCode::Escape},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_KP_ENTER, KeyCode::KeypadEnter},
      {SDLK_HOME, KeyCode::Home},
      {SDLK_END, KeyCode::End},
      {SDLK_F1, KeyCode::F1},
      {SDLK_F12, KeyCode::F12},
      {SDLK_UP, KeyCode::UpArrow},
      {SDLK_RIGHT, KeyCode::RightArrow},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_TAB, KeyCode::Tab},
      {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_RCTRL, KeyCode::RightControl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    SdlEventQueue::key(c.sym, true);
    frame();
    EXPECT_TRUE(Input::getKeyDown(c.key));
    EXPECT_TRUE(Input::getKey(c.key));
    // The release also prepares the next case: SDLK_AC_BACK follows SDLK_ESCAPE on the same
    // KeyCode, and a key still held would give no new press.
    SdlEventQueue::key(c.sym, false);
    frame();
    EXPECT_TRUE(Input::getKeyUp(c.key));
    EXPECT_FALSE(Input::getKey(c.key));
  }
}

TEST_F(InputSystemEvents, AutoRepeatIsNotANewPress) {
  SdlEventQueue::key(SDLK_SPACE, true);
  frame();
  // SDL marks the key-down events of a held key as repeats; they must neither count as a press nor
  // end the hold.
  SdlEventQueue::key(SDLK_SPACE, true, /*repeat=*/true);
  frame();
  EXPECT_FALSE(Input::getKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::getKey(KeyCode::Space));
}

TEST_F(InputSystemEvents, MouseButtonsAndPositionCountFromTheBottomLeft) {
  Screen::setSize(800, 600);
  SdlEventQueue::mouseMotion(10, 20, 0, 0);
  frame();
  // SDL counts y down from the top, so row 20 of 600 becomes 600 - 1 - 20 = 579, and row 599 below
  // becomes 0.
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10.0f, 579.0f));
  // Button events carry a position too, so the pointer moves here without a motion event.
  SdlEventQueue::mouseButton(SDL_BUTTON_LEFT, true, 30, 599);
  SdlEventQueue::mouseButton(SDL_BUTTON_RIGHT, true, 30, 599);
  frame();
  EXPECT_EQ(Input::mousePosition(), glm::vec2(30.0f, 0.0f));
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButtonDown(1));
  // SDL numbers the right button 3 and the game numbers it 1. Merely subtracting one would wrongly
  // press button 2.
  EXPECT_FALSE(Input::getMouseButton(2));
  SdlEventQueue::mouseButton(SDL_BUTTON_LEFT, false, 30, 599);
  frame();
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_TRUE(Input::getMouseButton(1));
}

TEST_F(InputSystemEvents, LosingFocusPausesAndRegainingItResumes) {
  auto* recorder = engine.createObject("recorder").addComponent<PauseRecorder>();
  frame();
  // The key is never released by an event, so the key-up seen below must come from losing focus.
  SdlEventQueue::key(SDLK_w, true);
  frame();

  SdlEventQueue::window(SDL_WINDOWEVENT_FOCUS_LOST);
  frame();
  // The match is exact, so a second pause for the same loss would fail.
  EXPECT_THAT(recorder->journal, ::testing::ElementsAre("pause"));
  EXPECT_TRUE(engine.paused());
  EXPECT_FALSE(Application::isFocused());
  EXPECT_TRUE(Application::isPaused());
  EXPECT_TRUE(Input::getKeyUp(KeyCode::W)) << "a key held when focus went is let go";

  SdlEventQueue::window(SDL_WINDOWEVENT_FOCUS_GAINED);
  frame();
  EXPECT_THAT(recorder->journal, ::testing::ElementsAre("pause", "resume"));
  EXPECT_FALSE(engine.paused());
  EXPECT_TRUE(Application::isFocused());
  EXPECT_FALSE(Application::isPaused());
}

TEST_F(InputSystemEvents, APhoneGoingToTheBackgroundPausesToo) {
  auto* recorder = engine.createObject("recorder").addComponent<PauseRecorder>();
  frame();
  // No focus event is queued, so the background and foreground events must pause and resume on
  // their own.
  SdlEventQueue::of(SDL_APP_WILLENTERBACKGROUND);
  frame();
  SdlEventQueue::of(SDL_APP_DIDENTERFOREGROUND);
  frame();
  EXPECT_THAT(recorder->journal, ::testing::ElementsAre("pause", "resume"));
}

TEST_F(InputSystemEvents, TheQuitEventAsksTheApplicationToQuit) {
  SdlEventQueue::of(SDL_QUIT);
  frame();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(InputSystemEvents, ClosingTheWindowAsksTheApplicationToQuit) {
  // Only the window event is queued, without an SDL_QUIT to go with it, so it must be enough
  // alone.
  SdlEventQueue::window(SDL_WINDOWEVENT_CLOSE);
  frame();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(InputSystemEvents, EveryPolledEventIsPassedOn) {
  std::vector<Uint32> types;
  // The handler writes to a local vector, so no frame may run once this test body has ended.
  engine.system<InputSystem>().sdlEvents().subscribe(
      [&types](const SDL_Event& event) { types.push_back(event.type); });
  SdlEventQueue::key(SDLK_a, true);
  SdlEventQueue::window(SDL_WINDOWEVENT_RESIZED);
  frame();
  // SDL gives window events one common type and keeps the kind, here a resize, in a separate
  // field.
  EXPECT_THAT(types, ::testing::ElementsAre(SDL_KEYDOWN, SDL_WINDOWEVENT));
}

TEST_F(InputSystemEvents, WithoutTheStandInsEscapeIsOnlyAKey) {
  SdlEventQueue::key(SDLK_ESCAPE, true);
  frame();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::getHeadsetButtonDown(HeadsetButton::Back));
}

}  // namespace
}  // namespace orbek
