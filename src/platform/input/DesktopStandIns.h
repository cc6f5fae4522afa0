#pragma once

#include <string_view>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/input/KeyCode.h"

namespace orbek {

// On the desktop, the mouse, the keys and a game controller stand in for the phone's motion
// sensors and the headset's buttons (the mapping is mappingText()).
//
// The stand-ins keep one orientation of a pretend phone worn on the head: the mouse turns it
// (yaw and pitch, while the pointer is captured), the arrow keys tilt it, two keys turn it, and a
// game controller's gyroscope, where SDL reports one, turns it too. Every frame the gyroscope
// (attitude, gravity, rotation rate), the accelerometer and the compass are all derived from
// that one orientation, so they agree with each other as a real phone's would; the headset
// tracking follows the same orientation through the gyroscope's attitude.
class DesktopStandIns {
 public:
  DesktopStandIns() = default;
  ~DesktopStandIns();
  DesktopStandIns(const DesktopStandIns&) = delete;
  DesktopStandIns& operator=(const DesktopStandIns&) = delete;

  // The controls, one per line and indented, without a heading, as `orbek --help` and the
  // on-screen hint show them.
  static std::string_view mappingText();

  // Starts listening to game controllers (SDL's game-controller subsystem); stop lets go of
  // them and of every key and button the stand-ins hold.
  void start();
  void stop();

  // One event of the window (keys, mouse, game controllers).
  void handleEvent(const SDL_Event& event);
  // Writes this frame's sensor readings into Input; realDt is the frame's unscaled length.
  void update(float realDt);
  // The keys and buttons the stand-ins hold go up (the window lost focus).
  void releaseAll();

  // Turns the pretend phone as a mouse move of that many pixels does (right and down are
  // positive), whether or not the pointer is captured.
  void look(float rightPixels, float downPixels);
  // Mouse moves turn the head only while the pointer is captured (relative mouse mode).
  void setPointerCaptured(bool captured);
  bool pointerCaptured() const { return pointerCaptured_; }
  // Whether the pretend phone has a gyroscope; off, the game runs as on a phone without one
  // (the accelerometer still follows the tilt).
  void setReportsGyroscope(bool reports) { reportsGyroscope_ = reports; }
  bool reportsGyroscope() const { return reportsGyroscope_; }

  // The pretend phone's orientation in the game's axes (head to world), as of the last update.
  glm::quat headRotation() const;
  float yawDegrees() const { return yaw_; }
  float pitchDegrees() const { return pitch_; }
  float rollDegrees() const { return roll_; }

 private:
  void onKey(KeyCode key, bool down);
  void updatePrimaryButton();
  void tilt(float dt);
  void turnWithController(float dt);
  void openController(int deviceIndex);
  void closeController();

  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  float roll_ = 0.0f;
  glm::quat controllerTurn_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat previousHead_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 controllerRate_{0.0f};  // radians per second, the controller's own axes
  float jerkSecondsLeft_ = 0.0f;
  bool rollLeftHeld_ = false;
  bool rollRightHeld_ = false;
  bool pitchUpHeld_ = false;
  bool pitchDownHeld_ = false;
  bool yawLeftHeld_ = false;
  bool yawRightHeld_ = false;
  bool returnHeld_ = false;
  bool keypadEnterHeld_ = false;
  bool leftMouseHeld_ = false;
  bool pointerCaptured_ = false;
  bool reportsGyroscope_ = true;
  bool controllersStarted_ = false;
  SDL_GameController* controller_ = nullptr;
};

}  // namespace orbek
