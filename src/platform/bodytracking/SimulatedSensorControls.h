#pragma once

#include <string>
#include <string_view>

#include "platform/bodytracking/SimulatedSensor.h"

namespace orbek::bt {

// The desktop's keys and mouse for the simulated person (--tracker sim). The window's event
// loop hands over key presses and mouse input; what each key does is helpText(), for
// `orbek --help` and the on-screen hint.
//
// Keys are given as the character printed on them, lower case ('a' to 'z', '0' to '9'):
// exactly the key codes SDL reports for those keys. None of them is a key the rest of the
// desktop controls read. Call from the thread that pumps the tracker (the main thread).
class SimulatedSensorControls {
 public:
  enum class MouseButton { Left, Middle, Right };

  // How far the person leans while a lean key is held, and how far a pixel of mouse motion
  // turns the aimed arm, degrees.
  static constexpr float kLeanDegrees = 20.0f;
  static constexpr float kAimDegreesPerPixel = 0.25f;
  static constexpr float kMaxAimYawDegrees = 80.0f;
  static constexpr float kMaxAimPitchDegrees = 70.0f;

  explicit SimulatedSensorControls(SimulatedSensor& sensor);

  // The keys and mouse, one per line.
  static std::string_view helpText();

  // Returns whether the key is one of these controls (and was acted on).
  bool keyDown(int key);
  bool keyUp(int key);
  // The right button starts and ends aiming; other buttons are not ours (false).
  bool mouseButtonDown(MouseButton button);
  // While aiming, mouse motion (pixels, right and down positive) turns the right arm and
  // returns true: the caller should not also turn the view with it.
  bool mouseMoved(float rightPixels, float downPixels);

  bool aiming() const { return aiming_; }
  // Where the right arm points while aiming: degrees to the person's right and upwards,
  // from straight ahead towards the sensor.
  float aimYaw() const { return aimYaw_; }
  float aimPitch() const { return aimPitch_; }
  // One line for the screen: pose, motion and sensor state.
  std::string status() const;

 private:
  void applyLean();
  void applyAim();
  void toggleSecondPerson();

  SimulatedSensor& sensor_;
  bool leanLeftHeld_ = false;
  bool leanRightHeld_ = false;
  bool aiming_ = false;
  float aimYaw_ = 0.0f;
  float aimPitch_ = 0.0f;
  bool steppedOut_ = false;
  SimulatedPerson* second_ = nullptr;
};

}  // namespace orbek::bt
