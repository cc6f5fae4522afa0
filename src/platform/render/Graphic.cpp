/*
 * Finds the canvas above a graphic and computes its drawn colour, where the group's alpha scales
 * only alpha.
 */
#include "platform/render/Graphic.h"

#include "platform/render/Canvas.h"
#include "platform/scene/SceneObject.h"

namespace orbek {

Canvas* Graphic::canvas() const {
  return object().getComponentInParent<Canvas>();
}

Color Graphic::drawColor(float groupAlpha) const {
  Color c = color_ * tint_;
  c.a *= groupAlpha;
  return c;
}

}  // namespace orbek
