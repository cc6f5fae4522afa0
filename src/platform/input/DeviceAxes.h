#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/input/Gyroscope.h"

namespace orbek {

// How the phone's sensors report, and how their axes relate to the game's.
//
// The phone sits in the headset in landscape, screen towards the eyes. Its sensors use the
// usual right-handed device axes, taken as the player sees the landscape screen:
//   +x to the right, +y up, +z out of the screen towards the eyes.
// The head's axes in the game are left-handed (+x right, +y up, +z forward, looking through
// the phone), so the two differ by the sign of z.
//
// Readings, all in device axes:
//   gravity, acceleration, user acceleration  in g. Gravity points to the world's down: a phone
//       held upright in front of the eyes reads (0, -1, 0), lying flat face up (0, 0, -1). The
//       accelerometer reads gravity plus the user acceleration; a jerk upwards reads as a
//       positive y user acceleration while the head is level.
//   rotation rate  radians per second about the device axes, counter-clockwise positive
//       (right-hand rule), in the device's own (body) frame.
//   attitude  the device's rotation relative to a right-handed reference frame with y up,
//       whose axes are those of the device held upright and facing the reference heading.
//       World down is (0, -1, 0) there, so gravity = inverse(attitude) * (0, -1, 0).
//   compass raw vector  microtesla in the phone's natural portrait axes, which in landscape
//       (turned a quarter counter-clockwise) are: portrait +x = screen up, portrait +y =
//       screen left, z out of the screen.
//
// The stand-in world: the reference heading is the game's +z; the Earth's field there points
// north along +z and dips 60 degrees below the horizon (50 microtesla).
class DeviceAxes {
 public:
  static constexpr glm::vec3 kWorldDown{0.0f, -1.0f, 0.0f};
  static constexpr glm::vec3 kEarthField{0.0f, -43.30127f, 25.0f};

  // A vector (gravity, acceleration) between the head's game axes and device axes; the same
  // mirror both ways.
  static glm::vec3 deviceFromHead(const glm::vec3& v) { return {v.x, v.y, -v.z}; }
  static glm::vec3 headFromDevice(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

  // A rotation rate, an axial vector: mirroring z flips the other two components.
  static glm::vec3 deviceRateFromHead(const glm::vec3& r) { return {-r.x, -r.y, r.z}; }
  static glm::vec3 headRateFromDevice(const glm::vec3& r) { return {-r.x, -r.y, r.z}; }

  // The head's rotation in the game (head to world) and the device attitude describe the same
  // turn in mirrored axes.
  static glm::quat attitudeFromHead(const glm::quat& head) {
    return {head.w, -head.x, -head.y, head.z};
  }
  static glm::quat headFromAttitude(const glm::quat& attitude) {
    return {attitude.w, -attitude.x, -attitude.y, attitude.z};
  }

  // A magnetic field vector given in the head's game axes, as the compass reports it, and back.
  static glm::vec3 compassRawFromHead(const glm::vec3& h) { return {h.y, -h.x, -h.z}; }
  static glm::vec3 headFromCompassRaw(const glm::vec3& raw) { return {-raw.y, raw.x, -raw.z}; }

  // What the gyroscope of a phone turned to `head` reads, having been at `previousHead` dt
  // seconds before, while it is accelerated by `userAccelerationWorld` (in g, game axes of the
  // world). dt of 0 gives no rotation rate.
  static GyroscopeReading gyroscopeFor(const glm::quat& head, const glm::quat& previousHead,
                                       float dt, const glm::vec3& userAccelerationWorld);
  // The accelerometer of that phone: gravity plus user acceleration.
  static glm::vec3 accelerometerFor(const GyroscopeReading& reading);
  // The compass of a phone turned to `head` in the stand-in world's field.
  static glm::vec3 compassFor(const glm::quat& head);

  // The turn from `from` to `to` in `from`'s own frame, as a rotation vector (axis times
  // angle in radians), along the shorter way.
  static glm::vec3 bodyRotationVector(const glm::quat& from, const glm::quat& to);
};

}  // namespace orbek
