#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace orbek {

// The headset's head tracking: the rotation of the centre eye relative to the camera rig, as
// the head-mounted phone reports it, and recentring. Orientation only (no position).
// Class-wide state, main thread only.
//
// The phone's rotation is its gyroscope attitude turned into the game's axes (on the desktop
// the attitude comes from the stand-ins' mouse look). Recentring makes the current heading
// the new straight ahead: it removes the yaw of the current head rotation and keeps its pitch
// and roll, as a headset's recentre does.
//
// The game's logic reads the head as it was at the frame's start (centerEyeLocalRotation);
// the picture is drawn with the head as it will be when the frame reaches the screen
// (predictedCenterEyeLocalRotation), read as late as possible and predicted from the head's
// angular velocity, so the view does not trail a turning head by a frame.
class HeadsetTracking {
 public:
  // The centre eye's local rotation at the frame's start, recentred.
  static glm::quat centerEyeLocalRotation();
  // The centre eye's local rotation, recentred, as it will be at `displaySeconds` (real time
  // since the engine started): the newest head reading (the frame's own, or a later one a
  // sensor reported since) turned on at its angular velocity.
  static glm::quat predictedCenterEyeLocalRotation(double displaySeconds);
  // A head reading taken after the frame started, by a sensor that delivers more often than
  // the frame rate: its time (real time since the engine started), the head's rotation in the
  // game's axes and its angular velocity (head frame, radians per second).
  static void reportLateReading(double seconds, const glm::quat& head, const glm::vec3& bodyRate);
  // The phone's rotation in the game's axes before recentring.
  static glm::quat headRotation();
  static void recenter();
  // The turn recentring applies in front of the head rotation (pure yaw; identity at start).
  static glm::quat recenterOffset();
  // How often recenter has been called since the start.
  static uint64_t recenterCount();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
