/*
 * Enters the world's component types in the registry under text names, and hands the reset
 * functions of classes with static state to ClassState.
 */
#include "world/WorldComponents.h"

#include "platform/core/ClassState.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/CarSpaun.h"
#include "world/City_Block_Settings.h"
#include "world/FinalComplate.h"
#include "world/HopterRotor.h"
#include "world/ObjectRegistration.h"
#include "world/PoliceBack.h"
#include "world/PoliceHopterControl.h"
#include "world/PoliceObjectSpaun.h"
#include "world/TriggerActivate.h"
#include "world/WhatAndWhere.h"
#include "world/WorldMoover.h"

namespace orbek {

// The strings for TriggerActivate, WhatAndWhere and WorldMoover equal what their typeName()
// returns, so a rename has to change both places.
void registerWorldComponents() {
  ComponentRegistry::add<TriggerActivate>("TriggerActivate");
  ComponentRegistry::add<FinalComplate>("FinalComplate");
  ComponentRegistry::add<ObjectRegistration>("ObjectRegistration");
  ComponentRegistry::add<City_Block_Settings>("City_Block_Settings");
  ComponentRegistry::add<CarSpaun>("CarSpaun");
  ComponentRegistry::add<WhatAndWhere>("WhatAndWhere");
  ComponentRegistry::add<WorldMoover>("WorldMoover");
  ComponentRegistry::add<PoliceHopterControl>("PoliceHopterControl");
  ComponentRegistry::add<PoliceBack>("PoliceBack");
  ComponentRegistry::add<PoliceObjectSpaun>("PoliceObjectSpaun");
  ComponentRegistry::add<HopterRotor>("HopterRotor");
}

void registerWorldClassState() {
  // Clears the static localWM and ToMower, which would otherwise carry over; afterwards RealVal()
  // gives 0.08 and AddSpeed() does nothing until a mover's onCreate sets localWM.
  ClassState::add(&WorldMoover::resetClassState);
  ClassState::add(&PoliceBack::resetClassState);
}

}  // namespace orbek
