#include "player/PlayerComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "player/ActionItem.h"
#include "player/CrashObj.h"
#include "player/SimpleGun.h"

namespace orbek {

void SimpleGun::reflect(TypeBuilder<SimpleGun>&) {}

void CrashObj::reflect(TypeBuilder<CrashObj>&) {}

namespace Man::Action {
void ActionItem::reflect(TypeBuilder<ActionItem>& t) {
  t.field("animationClipName", &ActionItem::animationClipName);
  t.field("script", &ActionItem::script);
}
}  // namespace Man::Action

void registerPlayerComponents() {
  ComponentRegistry::add<SimpleGun>("SimpleGun");
  ComponentRegistry::add<CrashObj>("CrashObj");
}

}  // namespace orbek
