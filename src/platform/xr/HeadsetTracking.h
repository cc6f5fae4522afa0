#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>

namespace orbek {

// The headset's head tracking: the rotation of the centre eye relative to the camera rig, as
// the head-mounted phone reports it, and recentring. Orientation only (no position).
// Class-wide state, main thread only.
//
// The phone's rotation is its gyroscope attitude turned into the game's axes (on the desktop
// the attitude comes from the stand-ins' mouse look). Recentring makes the current heading
// the new straight ahead: it removes the yaw of the current head rotation and keeps its pitch
// and roll, as a headset's recentre does.
class HeadsetTracking {
 public:
  // The centre eye's local rotation, recentred.
  static glm::quat centerEyeLocalRotation();
  // The phone's rotation in the game's axes before recentring.
  static glm::quat headRotation();
  static void recenter();
  // The turn recentring applies in front of the head rotation (pure yaw; identity at start).
  static glm::quat recenterOffset();
  // How often recenter has been called since the start.
  static uint64_t recenterCount();
};

}  // namespace orbek
