/*
 * Registers the settings enums, component types and class-state resets with the platform.
 */
#include "settings/SettingsComponents.h"

#include "platform/core/ClassState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "settings/SetStartSettings.h"

namespace orbek {

void registerSettingsComponents() {
  using Mode = ORBEKSittings::modesGame;
  using Platform = ORBEKSittings::PlatformMode;
  // ORBEKSittings exposes its mode field as this enum, so scene data needs the exact names,
  // "unknow" included.
  EnumRegistry::add<Mode>(
      "modesGame", {{"Sensor", Mode::Sensor}, {"Phone", Mode::Phone}, {"unknow", Mode::unknow}});
  EnumRegistry::add<Platform>("PlatformMode",
                              {{"CardBoard", Platform::CardBoard}, {"Oculus", Platform::Oculus}});
  ComponentRegistry::add<ORBEKSittings>("ORBEKSittings");
  ComponentRegistry::add<SetStartSettings>("SetStartSettings");
  ComponentRegistry::add<LoadControl>("LoadControl");
}

void registerSettingsClassState() {
  ClassState::add(&ORBEKSittings::resetClassState);
  ClassState::add(&LoadControl::resetClassState);
  // ORBEKData is not a component, so it is listed here for its static fields but not among the
  // component registrations above.
  ClassState::add(&ORBEKData::resetClassState);
}

}  // namespace orbek
