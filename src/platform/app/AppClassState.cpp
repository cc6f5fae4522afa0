/*
 * Hands the application layer's reset functions to ClassState once registerCoreClassState() has
 * listed those it builds on, so a single ClassState::resetAll() reaches both. A class that gains
 * static state needs its own line here.
 */
#include "platform/app/AppClassState.h"

#include "platform/app/Application.h"
#include "platform/app/JavaBridge.h"
#include "platform/app/OptionalPackages.h"
#include "platform/app/Permissions.h"
#include "platform/app/Preferences.h"
#include "platform/app/Screen.h"
#include "platform/core/ClassState.h"
#include "platform/core/CoreClassState.h"

namespace orbek {

void registerAppClassState() {
  registerCoreClassState();
  ClassState::add(&Permissions::resetClassState);
  ClassState::add(&JavaBridge::resetClassState);
  ClassState::add(&Application::resetClassState);
  ClassState::add(&OptionalPackages::resetClassState);
  ClassState::add(&Preferences::resetClassState);
  ClassState::add(&Screen::resetClassState);
}

}  // namespace orbek
