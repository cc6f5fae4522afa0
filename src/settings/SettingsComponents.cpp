/*
 * Describes the settings and flow components to scene data: the fields it may set, the operations
 * it may call by name and the spelling of enum values. registerSettingsComponents enters the enums
 * and the component types in their registries, while each reflect function lists what its own type
 * offers.
 */
#include "settings/SettingsComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKSittings.h"
#include "settings/SetStartSettings.h"

namespace orbek {

void ORBEKSittings::reflect(TypeBuilder<ORBEKSittings>& t) {
  t.disallowMultiple();
  t.field("mode", &ORBEKSittings::mode);
  t.field("PlatformGame", &ORBEKSittings::PlatformGame);
  t.field("HaveGyro", &ORBEKSittings::HaveGyro);
}

void SetStartSettings::reflect(TypeBuilder<SetStartSettings>& t) {
  // SetStartSettings::onCreate calls through TS without testing it for null, so the scene has to
  // supply it.
  t.field("TS", &SetStartSettings::TS).required();
}

// Menu controls and animations bind the loads by name.
void LoadControl::reflect(TypeBuilder<LoadControl>& t) {
  t.operation("startLoad_game", &LoadControl::startLoad_game);
  t.operation("startLoad_menu", &LoadControl::startLoad_menu);
  // Unlike its neighbours, this operation takes an argument: the name of the scene to load.
  t.operation("StartCoruntineLoad", &LoadControl::StartCoruntineLoad);
  t.operation("LookLoadedScene", &LoadControl::LookLoadedScene);
  t.operation("Exit", &LoadControl::Exit);
}

void registerSettingsComponents() {
  using Mode = ORBEKSittings::modesGame;
  using Platform = ORBEKSittings::PlatformMode;
  // Scene data refers to the values by these strings, so a changed spelling no longer matches
  // scenes that use the old one.
  EnumRegistry::add<Mode>(
      "modesGame", {{"Sensor", Mode::Sensor}, {"Phone", Mode::Phone}, {"unknow", Mode::unknow}});
  EnumRegistry::add<Platform>("PlatformMode",
                              {{"CardBoard", Platform::CardBoard}, {"Oculus", Platform::Oculus}});
  ComponentRegistry::add<ORBEKSittings>("ORBEKSittings");
  ComponentRegistry::add<SetStartSettings>("SetStartSettings");
  ComponentRegistry::add<LoadControl>("LoadControl");
}

}  // namespace orbek
