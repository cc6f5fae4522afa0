/*
 * Adds Animator to the component registry under the name scene data uses.
 */
#include "platform/animation/AnimationComponents.h"

#include "platform/animation/Animator.h"
#include "platform/scene/ComponentRegistry.h"

namespace orbek {

void registerAnimationComponents() {
  ComponentRegistry::add<Animator>("Animator");
}

}  // namespace orbek
