#include "world/WorldComponents.h"

#include "platform/physics/CharacterController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "world/WorldMoover.h"

namespace orbek {

void WorldMoover::reflect(TypeBuilder<WorldMoover>& t) {
  t.field("ChCo", &WorldMoover::ChCo).required();
  t.field("old_Val", &WorldMoover::old_Val);
  t.field("real_val", &WorldMoover::real_val);
  t.operation("Stop", &WorldMoover::Stop);
}

void registerWorldComponents() {
  ComponentRegistry::add<WorldMoover>("WorldMoover");
}

}  // namespace orbek
