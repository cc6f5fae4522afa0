#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/Compass.h"
#include "platform/input/Gyroscope.h"
#include "platform/input/HeadsetButton.h"
#include "platform/input/KeyCode.h"

namespace orbek {

// The player's input as the game reads it: keys, the mouse, the phone's motion sensors and
// the headset's buttons. Class-wide state, main thread only.
//
// Every frame sees one consistent snapshot. Whatever is fed (by the input system from the
// window's events and the desktop stand-ins, by a phone back end, or by a test) takes effect
// at the start of the next frame, when the input system calls beginFrame: a button's "down"
// and "up" are then true for exactly that one frame, also inside the frame's physics steps.
// Sensor axes and units are those of DeviceAxes.
class Input {
 public:
  // ---- keys: held, went down this frame, went up this frame
  static bool getKey(KeyCode key);
  static bool getKeyDown(KeyCode key);
  static bool getKeyUp(KeyCode key);

  // ---- mouse: buttons 0 (left, also a touch of the screen), 1 (right), 2 (middle)
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  // In window pixels from the bottom-left corner.
  static glm::vec2 mousePosition();

  // ---- the phone's motion sensors
  // The accelerometer in g (gravity plus user acceleration, device axes).
  static glm::vec3 acceleration();
  static Gyroscope& gyro();
  static Compass& compass();
  static bool supportsGyroscope();

  // ---- the headset's buttons: held, went down this frame, went up this frame
  static bool getHeadsetButton(HeadsetButton button);
  static bool getHeadsetButtonDown(HeadsetButton button);
  static bool getHeadsetButtonUp(HeadsetButton button);

  // ---- feeding; each takes effect at the next beginFrame
  static void injectKey(KeyCode key, bool down);
  static void injectMouseButton(int button, bool down);
  static void injectMousePosition(const glm::vec2& position);
  static void injectAcceleration(const glm::vec3& acceleration);
  static void injectGyroscope(const GyroscopeReading& reading);
  static void injectCompass(const glm::vec3& rawVector);
  static void injectSupportsGyroscope(bool supported);
  static void injectHeadsetButton(HeadsetButton button, bool down);
  // Every held key and button goes up (the window lost focus and will not report releases).
  static void releaseAll();

  // The start of a frame: what was fed becomes this frame's state. Called by the input system.
  static void beginFrame();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
