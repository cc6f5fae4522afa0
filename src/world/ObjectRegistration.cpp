#include "world/ObjectRegistration.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/ActionManager.h"

namespace orbek {

// Whatever the tag: the action table ignores the ones it does not know.
void ObjectRegistration::onTriggerEnter(Collider& other) {
  Man::Action::ActionManager::AddDetectAction(id_area, other.object().tag());
}

void ObjectRegistration::reflect(TypeBuilder<ObjectRegistration>& t) {
  t.field("id_area", &ObjectRegistration::id_area);
}

}  // namespace orbek
