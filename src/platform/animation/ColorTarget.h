#pragma once

#include "platform/core/Color.h"

namespace orbek {

// Something with a colour an animation can key: a UI graphic, a glow. The component that
// draws it implements this, so the animator needs to know nothing of drawing.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color animatedColor() const = 0;
  virtual void setAnimatedColor(const Color& color) = 0;
};

}  // namespace orbek
