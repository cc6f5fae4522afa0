/*
 * Moves a fade progress up or down each frame according to look, and turns it into one opacity for
 * all the elements through AlphaCurv.
 */
#include "menu/ItemInfo.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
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
  // Emptying the list first keeps a repeated call from adding the same graphics twice.
  elements.clear();
  collectGraphics(object(), elements);
}

void ItemInfo::setOpacity(float alpha) {
  for (Graphic* element : elements)
    element->setAlpha(alpha);
}

void ItemInfo::onFrame() {
  // The opacity is set before t moves, so a step shows on the next frame. With speed 0.25 and look
  // set at t = 0, successive frames use 0, 0.25, 0.5, 0.75 and 1.
  setOpacity(AlphaCurv.evaluate(t));
  if (look)
    t = t >= 1.0f ? 1.0f : t + speed;
  else
    t = t <= 0.0f ? 0.0f : t - speed;
}

void ItemInfo::reflect(TypeBuilder<ItemInfo>& t) {
  t.field("look", &ItemInfo::look);
  t.field("elements", &ItemInfo::elements).required();
  t.field("AlphaCurv", &ItemInfo::AlphaCurv);
  t.field("speed", &ItemInfo::speed);
  t.operation("Show", &ItemInfo::Show);
  t.operation("Hide", &ItemInfo::Hide);
  t.operation("Fill_Full", &ItemInfo::Fill_Full);
  t.operation("Full_Zero", &ItemInfo::Full_Zero);
  t.operation("Full_Show", &ItemInfo::Full_Show);
}

}  // namespace orbek
