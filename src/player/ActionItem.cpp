/*
 * Binds an action's name and its patterns to the field names that TypeBuilder is given.
 */
#include "player/ActionItem.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

namespace Man::Action {
void ActionItem::reflect(TypeBuilder<ActionItem>& t) {
  t.field("animationClipName", &ActionItem::animationClipName);
  t.field("script", &ActionItem::script);
}
}  // namespace Man::Action

}  // namespace orbek
