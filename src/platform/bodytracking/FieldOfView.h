#pragma once

namespace orbek::bt {

// How wide the depth camera sees, degrees across (horizontal) and down (vertical) the image.
// Converts sensor-frame positions to image positions (Tracker::ConvertRealWorldToProjective).
struct FieldOfView {
  float horizontal = 60.0f;
  float vertical = 46.8f;

  bool operator==(const FieldOfView&) const = default;
};

}  // namespace orbek::bt
