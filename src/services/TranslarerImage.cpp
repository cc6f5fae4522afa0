#include "services/TranslarerImage.h"

#include "platform/scene/SceneObject.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

void TranslarerImage::onStart() {
  if (ORBEKSittings::Sensor()) {
    node().setLocalPosition(localPos_Alt);
    AltObject->setActive(false);
    return;
  }
  AltObject->setActive(true);  // even when the scene stored it inactive
}

}  // namespace orbek
