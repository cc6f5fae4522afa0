/*
 * Puts the resets of Random and Time on ClassState's list, Random's first.
 */
#include "platform/core/CoreClassState.h"

#include "platform/core/ClassState.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace orbek {

void registerCoreClassState() {
  ClassState::add(&Random::resetClassState);
  ClassState::add(&Time::resetClassState);
}

}  // namespace orbek
