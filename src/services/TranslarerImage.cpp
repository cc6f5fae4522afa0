/*
 * Picks one of two layouts from the game mode, read once at start.
 */
#include "services/TranslarerImage.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

void TranslarerImage::onStart() {
  // Both phone and unknow modes skip this branch, so the object keeps the position the scene gave
  // it.
  if (ORBEKSittings::Sensor()) {
    node().setLocalPosition(localPos_Alt);
    AltObject->setActive(false);
    return;
  }
  AltObject->setActive(true);  // even when the scene stored it inactive
}

void TranslarerImage::reflect(TypeBuilder<TranslarerImage>& t) {
  t.field("AltObject", &TranslarerImage::AltObject).required();
  t.field("localPos_Alt", &TranslarerImage::localPos_Alt);
}

}  // namespace orbek
