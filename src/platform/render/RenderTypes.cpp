/*
 * Binds a viewport rectangle's four fractions to scene-data keys spelled like the members they
 * fill.
 */
#include "platform/render/RenderTypes.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

void ViewportRect::reflect(TypeBuilder<ViewportRect>& t) {
  t.field("x", &ViewportRect::x);
  t.field("y", &ViewportRect::y);
  t.field("width", &ViewportRect::width);
  t.field("height", &ViewportRect::height);
}

}  // namespace orbek
