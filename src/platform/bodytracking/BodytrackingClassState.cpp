#include "platform/bodytracking/BodytrackingClassState.h"

#include "platform/app/AppClassState.h"
#include "platform/bodytracking/ConfigStore.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/core/ClassState.h"
#include "platform/core/CoreClassState.h"

namespace orbek {

void registerBodytrackingClassState() {
  registerAppClassState();
  registerCoreClassState();
  ClassState::add(&bt::ConfigStore::resetClassState);
  ClassState::add(&bt::Tracker::resetClassState);
}

}  // namespace orbek
