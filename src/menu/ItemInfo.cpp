/*
 * Fades a group of graphics together: onFrame turns the progress t into an opacity through
 * AlphaCurv, then moves t by speed toward the end that look selects.
 */
#include "menu/ItemInfo.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace orbek {

namespace {
void collectGraphics(const SceneObject& object, std::vector<Graphic*>& out) {
  for (Graphic* graphic : object.getComponents<Graphic>())
    out.push_back(graphic);
  for (const Node* child : object.node().children())
    collectGraphics(child->object(), out);
}
}  // namespace

void ItemInfo::Fill_Full() {
  elements.clear();
  collectGraphics(object(), elements);
}

void ItemInfo::setOpacity(float alpha) {
  for (Graphic* element : elements)
    element->setAlpha(alpha);
}

void ItemInfo::onFrame() {
  // The step counts frames, not seconds: at speed 0.05 a full fade takes about 20 frames.
  setOpacity(AlphaCurv.evaluate(t));
  if (look)
    t = t >= 1.0f ? 1.0f : t + speed;
  else
    t = t <= 0.0f ? 0.0f : t - speed;
}

}  // namespace orbek
