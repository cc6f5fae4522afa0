/*
 * Lists the state fields that scene data can set, under the names of their members.
 */
#include "platform/animation/AnimatorState.h"

namespace orbek {

void AnimatorState::reflect(TypeBuilder<AnimatorState>& t) {
  t.field("name", &AnimatorState::name);
  t.field("clip", &AnimatorState::clip);
  t.field("parameter", &AnimatorState::parameter);
  t.field("blendTime", &AnimatorState::blendTime);
}

}  // namespace orbek
