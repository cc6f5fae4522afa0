#pragma once

#include <cstdint>

#include "platform/bodytracking/ImageFrame.h"
#include "platform/bodytracking/Vector3.h"

namespace orbek::bt {

// The user tracker's update: per pixel of the depth image the id of the user seen there
// (0 = nobody), plus the floor plane the tracker found.
class UserFrame : public ImageFrame<uint16_t> {
 public:
  // A point of the floor, millimetres, sensor frame.
  const Vector3& Floor() const { return floor_; }
  // The floor's unit normal in the sensor frame, pointing up from the floor (towards a
  // sensor standing above it). (0, 0, 0) when no floor was found.
  const Vector3& FloorNormal() const { return floorNormal_; }

  UserFrame Clone() const {
    UserFrame copy;
    copyInto(copy);
    copy.floor_ = floor_;
    copy.floorNormal_ = floorNormal_;
    return copy;
  }

  void Dispose() {
    ImageFrame::Dispose();
    floor_ = {};
    floorNormal_ = {};
  }

  // For back ends.
  void setFloor(const Vector3& point, const Vector3& normal) {
    floor_ = point;
    floorNormal_ = normal;
  }

  bool sameContent(const UserFrame& other) const {
    return samePixels(other) && floor_ == other.floor_ && floorNormal_ == other.floorNormal_;
  }

 private:
  Vector3 floor_;
  Vector3 floorNormal_;
};

}  // namespace orbek::bt
