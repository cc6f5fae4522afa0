/*
 * Steps a phase through a colour gradient while the cue is active and, once it reaches 1, raises
 * the end event and hides the graphics unless Ends keeps them.
 */
#include "hud/HUDMananger.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Graphic.h"

namespace orbek {

void HUDMananger::SetActive() {
  showGraphics(true);
  t = 0.0f;
  Active = true;
}

// The phase is not clamped: the last colour is the gradient's at the first phase past 1.
void HUDMananger::UpdateM() {
  if (!Active)
    return;
  t += d_t;
  const Color color = KeyColor.evaluate(t);
  for (Graphic* graphic : image)
    graphic->setColor(color);
  if (t < 1.0f)
    return;
  // Cleared before the event, so subscribers already find the cue inactive.
  Active = false;
  complate.raise();
  if (!Ends)
    showGraphics(false);
}

// A negative index is ignored; cast to size_t it would become a huge one.
void HUDMananger::SetColor(const Color& Col, int numb) {
  if (numb >= 0)
    KeyColor.setKeyColor(static_cast<size_t>(numb), Col);
}

void HUDMananger::showGraphics(bool shown) {
  for (Graphic* graphic : image)
    graphic->setEnabled(shown);
}

void HUDMananger::reflect(TypeBuilder<HUDMananger>& t) {
  t.field("Active", &HUDMananger::Active);
  t.field("Ends", &HUDMananger::Ends);
  t.field("image", &HUDMananger::image);
  t.field("KeyColor", &HUDMananger::KeyColor);
  t.field("t", &HUDMananger::t);
  t.field("d_t", &HUDMananger::d_t);
}

}  // namespace orbek
