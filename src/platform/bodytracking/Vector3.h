#pragma once

namespace orbek::bt {

// The tracking runtime's own 3-vector. Positions are in millimetres in the sensor's frame:
// +x to the sensor's right (the left of a person facing it), +y up, +z away from the sensor
// into the room. The frame is left-handed like the game's world.
struct Vector3 {
  float X = 0.0f;
  float Y = 0.0f;
  float Z = 0.0f;

  bool operator==(const Vector3&) const = default;
};

}  // namespace orbek::bt
