#pragma once

#include "platform/bodytracking/Color3.h"
#include "platform/bodytracking/ImageFrame.h"

namespace orbek::bt {

// The colour camera's update, registered to the depth image (same size and view).
class ColorFrame : public ImageFrame<Color3> {
 public:
  ColorFrame Clone() const {
    ColorFrame copy;
    copyInto(copy);
    return copy;
  }
};

}  // namespace orbek::bt
