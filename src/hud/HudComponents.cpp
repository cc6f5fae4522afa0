#include "hud/HudComponents.h"

#include "hud/BattelfealInfoMini.h"
#include "hud/HUDCntrol.h"
#include "platform/scene/ComponentRegistry.h"

namespace orbek {

void registerHudComponents() {
  ComponentRegistry::add<HUDCntrol>("HUDCntrol");
  ComponentRegistry::add<BattelfealInfoMini>("BattelfealInfoMini");
}

}  // namespace orbek
