/*
 * Maps the scene-data fields of a clip event onto its members.
 */
#include "platform/animation/AnimationEvent.h"

namespace orbek {

void AnimationEvent::reflect(TypeBuilder<AnimationEvent>& t) {
  t.field("time", &AnimationEvent::time);
  t.field("actions", &AnimationEvent::actions);
}

}  // namespace orbek
