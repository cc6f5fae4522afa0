/*
 * Holds all input in one State that the static Input functions share. The inject functions feed
 * button changes to the ButtonSets and write sensor values to fed, while the sensor getters read
 * frame or the two sensor objects, which feeding leaves alone. beginFrame joins the two sides by
 * advancing the buttons and copying fed onward. Nothing here locks, so all calls must come from
 * one thread.
 */
#include "platform/input/Input.h"

#include "platform/input/ButtonSet.h"
#include "platform/input/DeviceAxes.h"

namespace orbek {
namespace {

constexpr size_t kMouseButtonCount = 3;

// Sensor values as last fed, and as this frame sees them.
struct Sensors {
  glm::vec2 mousePosition{0.0f};
  // A phone at rest, held upright and facing the reference heading.
  GyroscopeReading gyroscope;
  glm::vec3 acceleration = DeviceAxes::accelerometerFor(GyroscopeReading{});
  glm::vec3 compass = DeviceAxes::compassFor(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  bool supportsGyroscope = true;
};

struct State {
  ButtonSet<kKeyCodeCount> keys;
  ButtonSet<kMouseButtonCount> mouseButtons;
  ButtonSet<kHeadsetButtonCount> headsetButtons;
  Sensors fed;
  Sensors frame;
  Gyroscope gyroscope;
  // Its vector is zero until the first beginFrame copies the resting field from frame.
  Compass compass;
};

State& state() {
  // Built on the first call, so use during static initialisation still finds a constructed State.
  static State s;
  return s;
}

size_t index(KeyCode key) {
  return static_cast<size_t>(key);
}
size_t index(HeadsetButton button) {
  return static_cast<size_t>(button);
}
// Negative buttons map past the end, where every query answers false.
size_t index(int mouseButton) {
  // A button of -1 becomes 3, one past the last valid index 2. injectMouseButton feeds that index
  // too, so ButtonSet must accept it there as well.
  return mouseButton < 0 ? kMouseButtonCount : static_cast<size_t>(mouseButton);
}

}  // namespace

void Input::resetClassState() {
  // Assigns in place: references from gyro() and compass() stay valid, but their enabled switches
  // return to off.
  state() = State{};
}

bool Input::getKey(KeyCode key) {
  return state().keys.held(index(key));
}
bool Input::getKeyDown(KeyCode key) {
  return state().keys.down(index(key));
}
bool Input::getKeyUp(KeyCode key) {
  return state().keys.up(index(key));
}

bool Input::getMouseButton(int button) {
  return state().mouseButtons.held(index(button));
}
bool Input::getMouseButtonDown(int button) {
  return state().mouseButtons.down(index(button));
}
bool Input::getMouseButtonUp(int button) {
  return state().mouseButtons.up(index(button));
}
glm::vec2 Input::mousePosition() {
  return state().frame.mousePosition;
}

glm::vec3 Input::acceleration() {
  return state().frame.acceleration;
}
Gyroscope& Input::gyro() {
  return state().gyroscope;
}
Compass& Input::compass() {
  return state().compass;
}
bool Input::supportsGyroscope() {
  return state().frame.supportsGyroscope;
}

bool Input::getHeadsetButton(HeadsetButton button) {
  return state().headsetButtons.held(index(button));
}
bool Input::getHeadsetButtonDown(HeadsetButton button) {
  return state().headsetButtons.down(index(button));
}
bool Input::getHeadsetButtonUp(HeadsetButton button) {
  return state().headsetButtons.up(index(button));
}

void Input::injectKey(KeyCode key, bool down) {
  // None is dropped, so feeding can't make it read as held.
  if (key != KeyCode::None)
    state().keys.feed(index(key), down);
}
void Input::injectMouseButton(int button, bool down) {
  state().mouseButtons.feed(index(button), down);
}
void Input::injectMousePosition(const glm::vec2& position) {
  state().fed.mousePosition = position;
}
void Input::injectAcceleration(const glm::vec3& acceleration) {
  state().fed.acceleration = acceleration;
}
void Input::injectGyroscope(const GyroscopeReading& reading) {
  state().fed.gyroscope = reading;
}
void Input::injectCompass(const glm::vec3& rawVector) {
  state().fed.compass = rawVector;
}
void Input::injectSupportsGyroscope(bool supported) {
  state().fed.supportsGyroscope = supported;
}
void Input::injectHeadsetButton(HeadsetButton button, bool down) {
  state().headsetButtons.feed(index(button), down);
}

void Input::releaseAll() {
  State& s = state();
  s.keys.releaseAll();
  s.mouseButtons.releaseAll();
  s.headsetButtons.releaseAll();
}

void Input::beginFrame() {
  State& s = state();
  s.keys.beginFrame();
  s.mouseButtons.beginFrame();
  s.headsetButtons.beginFrame();
  // A copy, not a move: a sensor that isn't fed again keeps its last value.
  s.frame = s.fed;
  // Replaces only the reading, so the game's enabled switch survives from frame to frame.
  s.gyroscope.reading_ = s.frame.gyroscope;
  s.compass.rawVector_ = s.frame.compass;
}

}  // namespace orbek
