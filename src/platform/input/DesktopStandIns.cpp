#include "platform/input/DesktopStandIns.h"

#include <algorithm>

#include <SDL2/SDL.h>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/HeadsetButton.h"
#include "platform/input/Input.h"
#include "platform/input/SdlKeyMap.h"

namespace orbek {
namespace {

// The controls. The keys below and the text describing them stay together here.
constexpr KeyCode kBackKey = KeyCode::Escape;
constexpr KeyCode kDpadRightKey = KeyCode::G;
constexpr KeyCode kJerkKey = KeyCode::J;
constexpr KeyCode kCaptureKey = KeyCode::Tab;
constexpr KeyCode kTiltLeftKey = KeyCode::LeftArrow;
constexpr KeyCode kTiltRightKey = KeyCode::RightArrow;
constexpr KeyCode kTiltUpKey = KeyCode::UpArrow;
constexpr KeyCode kTiltDownKey = KeyCode::DownArrow;
constexpr KeyCode kTurnLeftKey = KeyCode::Z;
constexpr KeyCode kTurnRightKey = KeyCode::X;

constexpr std::string_view kMappingText =
    "  mouse (pointer captured)   turn the head: the phone's gyroscope, compass and headset view\n"
    "  Tab                        release / capture the pointer\n"
    "  Left / Right arrow         lean the head left / right; it levels out again when let go\n"
    "  Up / Down arrow            tilt the head up / down; it stays where it is left\n"
    "                             (both tilts move the phone's accelerometer)\n"
    "  Z / X                      turn the head left / right; it stays where it is left\n"
    "  J                          jerk the phone upwards (a short user-acceleration pulse)\n"
    "  Escape                     Back (the phone's Back key, the headset's Back button)\n"
    "  left mouse button, Enter   the headset's primary button and a touch of the screen\n"
    "  G                          the headset controller's D-pad right\n"
    "  game controller            its gyroscope, where SDL reports one, turns the head too\n";

constexpr float kDegreesPerPixel = 0.15f;
constexpr float kMaxPitchDegrees = 85.0f;
constexpr float kMaxRollDegrees = 45.0f;
constexpr float kRollDegreesPerSecond = 90.0f;
constexpr float kPitchDegreesPerSecond = 60.0f;
// Turning by key: slow enough to stop on a button, a half turn in two seconds.
constexpr float kYawDegreesPerSecond = 90.0f;
// A jerk is a short push upwards, long enough for a few frames at any usual frame rate.
constexpr float kJerkSeconds = 0.15f;
constexpr float kJerkG = 1.0f;

// Held keys steer one way (+1), the other (-1), or not at all when both or neither are held.
float steer(bool positive, bool negative) {
  return static_cast<float>(positive) - static_cast<float>(negative);
}

}  // namespace

DesktopStandIns::~DesktopStandIns() {
  stop();
}

std::string_view DesktopStandIns::mappingText() {
  return kMappingText;
}

void DesktopStandIns::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat == 0)
        onKey(SdlKeyMap::toKeyCode(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        leftMouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
        updatePrimaryButton();
      }
      break;
    case SDL_MOUSEMOTION:
      if (pointerCaptured_)
        look(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      openController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which)
        closeController();
      break;
    case SDL_CONTROLLERSENSORUPDATE:
      if (event.csensor.sensor == SDL_SENSOR_GYRO)
        controllerRate_ = {event.csensor.data[0], event.csensor.data[1], event.csensor.data[2]};
      break;
    default:
      break;
  }
}

void DesktopStandIns::onKey(KeyCode key, bool down) {
  switch (key) {
    case kBackKey:
      Input::injectHeadsetButton(HeadsetButton::Back, down);
      break;
    case kDpadRightKey:
      Input::injectHeadsetButton(HeadsetButton::DpadRight, down);
      break;
    case KeyCode::Return:
      returnHeld_ = down;
      updatePrimaryButton();
      break;
    case KeyCode::KeypadEnter:
      keypadEnterHeld_ = down;
      updatePrimaryButton();
      break;
    case kTiltLeftKey:
      rollLeftHeld_ = down;
      break;
    case kTiltRightKey:
      rollRightHeld_ = down;
      break;
    case kTiltUpKey:
      pitchUpHeld_ = down;
      break;
    case kTiltDownKey:
      pitchDownHeld_ = down;
      break;
    case kTurnLeftKey:
      yawLeftHeld_ = down;
      break;
    case kTurnRightKey:
      yawRightHeld_ = down;
      break;
    case kJerkKey:
      if (down)
        jerkSecondsLeft_ = kJerkSeconds;
      break;
    case kCaptureKey:
      if (down)
        setPointerCaptured(!pointerCaptured_);
      break;
    default:
      break;
  }
}

// The left mouse button and both Enter keys are one button: the headset's primary button and,
// as on a phone's screen, a touch (mouse button 0). It is held while any of them is held.
void DesktopStandIns::updatePrimaryButton() {
  const bool held = leftMouseHeld_ || returnHeld_ || keypadEnterHeld_;
  Input::injectHeadsetButton(HeadsetButton::Primary, held);
  Input::injectMouseButton(0, held);
}

void DesktopStandIns::releaseAll() {
  rollLeftHeld_ = rollRightHeld_ = pitchUpHeld_ = pitchDownHeld_ = false;
  yawLeftHeld_ = yawRightHeld_ = false;
  returnHeld_ = keypadEnterHeld_ = leftMouseHeld_ = false;
  updatePrimaryButton();
  Input::injectHeadsetButton(HeadsetButton::Back, false);
  Input::injectHeadsetButton(HeadsetButton::DpadRight, false);
}

void DesktopStandIns::start() {
  if (controllersStarted_)
    return;
  // Controllers already plugged in are announced as added once the subsystem is up.
  controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllersStarted_)
    log::info(std::string("No game controllers: ") + SDL_GetError());
}

void DesktopStandIns::stop() {
  releaseAll();
  closeController();
  if (controllersStarted_)
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllersStarted_ = false;
}

void DesktopStandIns::look(float rightPixels, float downPixels) {
  yaw_ = math::repeat(yaw_ + rightPixels * kDegreesPerPixel, 360.0f);
  // A positive pitch looks down.
  pitch_ = std::clamp(pitch_ + downPixels * kDegreesPerPixel, -kMaxPitchDegrees, kMaxPitchDegrees);
}

void DesktopStandIns::setPointerCaptured(bool captured) {
  pointerCaptured_ = captured;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
      SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0)
    log::info(std::string("Pointer capture unavailable: ") + SDL_GetError());
}

glm::quat DesktopStandIns::headRotation() const {
  return math::euler(pitch_, yaw_, 0.0f) * controllerTurn_ * math::euler(0.0f, 0.0f, roll_);
}

void DesktopStandIns::update(float realDt) {
  const float dt = std::max(realDt, 0.0f);
  tilt(dt);
  turnWithController(dt);
  const glm::quat head = headRotation();
  const glm::vec3 jerk = jerkSecondsLeft_ > 0.0f ? math::kUp * kJerkG : glm::vec3(0.0f);
  jerkSecondsLeft_ = std::max(jerkSecondsLeft_ - dt, 0.0f);

  const GyroscopeReading reading = DeviceAxes::gyroscopeFor(head, previousHead_, dt, jerk);
  previousHead_ = head;
  Input::injectGyroscope(reading);
  Input::injectAcceleration(DeviceAxes::accelerometerFor(reading));
  Input::injectCompass(DeviceAxes::compassFor(head));
  Input::injectSupportsGyroscope(reportsGyroscope_);
}

// The side tilt levels out again when its keys are let go, as a head does; the up-down tilt
// and the turn stay where the keys (or the mouse) left them.
void DesktopStandIns::tilt(float dt) {
  // A positive roll tips the right side up: the head leans to the left.
  const float rollTarget = steer(rollLeftHeld_, rollRightHeld_) * kMaxRollDegrees;
  roll_ = math::moveTowards(roll_, rollTarget, kRollDegreesPerSecond * dt);
  const float pitchSteer = steer(pitchDownHeld_, pitchUpHeld_);
  pitch_ = std::clamp(pitch_ + pitchSteer * kPitchDegreesPerSecond * dt, -kMaxPitchDegrees,
                      kMaxPitchDegrees);
  // A positive yaw turns to the right.
  const float yawSteer = steer(yawRightHeld_, yawLeftHeld_);
  yaw_ = math::repeat(yaw_ + yawSteer * kYawDegreesPerSecond * dt, 360.0f);
}

void DesktopStandIns::turnWithController(float dt) {
  // The controller's sensor axes are the phone's device axes (x right, y up, z towards the
  // player), so its rate turns the head as a phone's gyroscope would.
  const glm::vec3 turn = DeviceAxes::headRateFromDevice(controllerRate_) * dt;
  const float radians = glm::length(turn);
  if (radians <= 0.0f)
    return;
  controllerTurn_ = glm::normalize(controllerTurn_ * glm::angleAxis(radians, turn / radians));
}

void DesktopStandIns::openController(int deviceIndex) {
  if (controller_ || !controllersStarted_)
    return;
  SDL_GameController* opened = SDL_GameControllerOpen(deviceIndex);
  if (!opened)
    return;
  if (SDL_GameControllerHasSensor(opened, SDL_SENSOR_GYRO) != SDL_TRUE ||
      SDL_GameControllerSetSensorEnabled(opened, SDL_SENSOR_GYRO, SDL_TRUE) != 0) {
    SDL_GameControllerClose(opened);
    return;
  }
  controller_ = opened;
  log::info(std::string("Game controller gyroscope in use: ") +
            (SDL_GameControllerName(opened) ? SDL_GameControllerName(opened) : "unnamed"));
}

void DesktopStandIns::closeController() {
  if (controller_)
    SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerRate_ = glm::vec3(0.0f);
}

}  // namespace orbek
