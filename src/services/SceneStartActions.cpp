/*
 * Exposes the component's action list to scene data under the name "actions".
 */
#include "services/SceneStartActions.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

void SceneStartActions::reflect(TypeBuilder<SceneStartActions>& t) {
  t.field("actions", &SceneStartActions::actions);
}

}  // namespace orbek
