/*
 * Tracks enabled graphics in one process-wide list through the enable and disable hooks, and mixes
 * the colour each is drawn with.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"

namespace orbek {
namespace {

std::vector<Graphic*> liveGraphics;

}  // namespace

void Graphic::resetClassState() {
  liveGraphics.clear();
}

const std::vector<Graphic*>& Graphic::enabledGraphics() {
  return liveGraphics;
}

void Graphic::onEnable() {
  liveGraphics.push_back(this);
}

void Graphic::onDisable() {
  // Shifts later entries down, so the rest keep their enabling order; an absent pointer changes
  // nothing.
  liveGraphics.erase(std::remove(liveGraphics.begin(), liveGraphics.end(), this),
                     liveGraphics.end());
}

Canvas* Graphic::canvas() const {
  return object().getComponentInParent<Canvas>();
}

Color Graphic::drawColor(float groupAlpha) const {
  Color c = color_ * tint_;
  // Scales only the copy's opacity: 0.8 under a group alpha of 0.5 gives 0.4.
  c.a *= groupAlpha;
  return c;
}

void Graphic::reflect(TypeBuilder<Graphic>& t) {
  t.base<UIRect>();
  // tint_ is not declared, so scene data naming it is refused.
  t.field("color", &Graphic::color_);
  t.field("raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace orbek
