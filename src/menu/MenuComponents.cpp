/*
 * Registers the menu's component classes and two enums under the text names scene data uses, and
 * lists the one class-state reset of these classes. The names are plain strings apart from the C++
 * identifiers, so renaming a class or an enum value does not change what a scene must write.
 */
#include "menu/MenuComponents.h"

#include "menu/AndroidInput.h"
#include "menu/ButtonControl.h"
#include "menu/CamPlatformManager.h"
#include "menu/GazeReticle.h"
#include "menu/ItemInfo.h"
#include "menu/MenuUrbanControl.h"
#include "menu/OculusHeadPose.h"
#include "menu/Paralax_plane.h"
#include "menu/VR_ScalerButton.h"
#include "platform/core/ClassState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"

namespace orbek {

void registerMenuComponents() {
  using Mode = ButtonControl::ClickMode;
  EnumRegistry::add<Mode>(
      "ClickMode",
      {{"Finish", Mode::Finish}, {"CardBoard", Mode::CardBoard}, {"none", Mode::none}});
  ComponentRegistry::add<ButtonControl>("ButtonControl");
  ComponentRegistry::add<ItemInfo>("ItemInfo");
  ComponentRegistry::add<Paralax_plane>("Paralax_plane");
  using Events = AndroidInput::ButtonEvents;
  // AndroidInput exposes buttonEvents as a scene field of this enum, and these are the names its
  // values go by.
  EnumRegistry::add<Events>(
      "ButtonEvents",
      {{"exit", Events::exit}, {"loadMenu", Events::loadMenu}, {"none", Events::none}});
  ComponentRegistry::add<CamPlatformManager>("CamPlatformManager");
  ComponentRegistry::add<AndroidInput>("AndroidInput");
  ComponentRegistry::add<OculusHeadPose>("OculusHeadPose");
  ComponentRegistry::add<VR_ScalerButton>("VR_ScalerButton");
  ComponentRegistry::add<MenuUrbanControl>("MenuUrbanControl");
  ComponentRegistry::add<GazeReticle>("GazeReticle");
}

void registerMenuClassState() {
  ClassState::add(&CamPlatformManager::resetClassState);
}

}  // namespace orbek
