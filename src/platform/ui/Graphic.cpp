#include "platform/ui/Graphic.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"

namespace orbek {

Canvas* Graphic::canvas() const {
  return object().getComponentInParent<Canvas>();
}

Color Graphic::drawColor(float groupAlpha) const {
  Color c = color_ * tint_;
  c.a *= groupAlpha;
  return c;
}

void Graphic::reflect(TypeBuilder<Graphic>& t) {
  t.base<UIRect>();
  t.field("color", &Graphic::color_);
  t.field("raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace orbek
