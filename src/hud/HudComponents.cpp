/*
 * Connects the HUD classes to two platform registries: scene data gets its component types by
 * name, and ClassState gets their reset functions.
 */
#include "hud/HudComponents.h"

#include "hud/BattelfealInfoMini.h"
#include "hud/HUDCntrol.h"
#include "platform/core/ClassState.h"
#include "platform/scene/ComponentRegistry.h"

namespace orbek {

void registerHudComponents() {
  ComponentRegistry::add<HUDCntrol>("HUDCntrol");
  ComponentRegistry::add<BattelfealInfoMini>("BattelfealInfoMini");
}

void registerHudClassState() {
  ClassState::add(&BattelfealInfoMini::resetClassState);
  ClassState::add(&HUDCntrol::resetClassState);
}

}  // namespace orbek
