#include "world/ObjectRegistration.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "player/ActionManager.h"

namespace orbek {

// Whatever the tag: the action table ignores the ones it does not know.
void ObjectRegistration::onTriggerEnter(Collider& other) {
  Man::Action::ActionManager::AddDetectAction(id_area, other.object().tag());
}

}  // namespace orbek
