/*
 * Switches existing objects on and off, setting the position first so none activates at its old
 * place.
 */
#include "world/Pool.h"

#include "platform/scene/SceneObject.h"

namespace orbek {

void Pool::Instantiate(SceneObject& object, const glm::vec3& position) {
  object.node().setPosition(position);
  object.setActive(true);
}

void Pool::Destroy(SceneObject& object) {
  object.setActive(false);
}

}  // namespace orbek
