#pragma once

#include <cstdint>

#include "platform/bodytracking/ImageFrame.h"

namespace orbek::bt {

// The depth sensor's update: per pixel the depth in millimetres along the sensor's z axis
// (not the distance along the ray); 0 where the sensor has no reading.
class DepthFrame : public ImageFrame<uint16_t> {
 public:
  DepthFrame Clone() const {
    DepthFrame copy;
    copyInto(copy);
    return copy;
  }
};

}  // namespace orbek::bt
