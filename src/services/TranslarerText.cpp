/*
 * Writes one of two scene-supplied strings to the label component on the same object.
 */
#include "services/TranslarerText.h"

#include "platform/render/Text3D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Text.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

// Anything but sensor mode reads the phone texts.
void TranslarerText::onStart() {
  const std::string& chosen = ORBEKSittings::Sensor() ? AltText_Sensor : AltText_Card;
  // Text is looked up first, so an object carrying both kinds has just its Text changed; with
  // neither, nothing happens.
  if (auto* text = object().getComponent<Text>())
    text->setText(chosen);
  else if (auto* text3D = object().getComponent<Text3D>())
    text3D->setText(chosen);
}

void TranslarerText::reflect(TypeBuilder<TranslarerText>& t) {
  t.field("AltText_Sensor", &TranslarerText::AltText_Sensor);
  t.field("AltText_Card", &TranslarerText::AltText_Card);
}

}  // namespace orbek
