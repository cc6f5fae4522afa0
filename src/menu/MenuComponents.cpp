#include "menu/MenuComponents.h"

#include "menu/AndroidInput.h"
#include "menu/CamPlatformManager.h"
#include "menu/OculusHeadPose.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

// Scene controls bind the view switches and the orientation changes by name.
void CamPlatformManager::reflect(TypeBuilder<CamPlatformManager>& t) {
  t.field("PerfabCardCam", &CamPlatformManager::PerfabCardCam);
  t.field("PerfabGearCam", &CamPlatformManager::PerfabGearCam);
  t.field("HUD", &CamPlatformManager::HUD);
  t.field("ActualTransform", &CamPlatformManager::ActualTransform);
  t.operation("Set_VR_NoVR_Mode", &CamPlatformManager::Set_VR_NoVR_Mode);
  t.operation("ActualZero", &CamPlatformManager::ActualZero);
  t.operation("VRMode", &CamPlatformManager::vrModeFromScene);
  t.operation("SetPortraitScreen", &CamPlatformManager::portraitFromScene);
  t.operation("SetLandscape", &CamPlatformManager::landscapeFromScene);
  t.operation("ReBackMode", &CamPlatformManager::reBackFromScene);
}

void AndroidInput::reflect(TypeBuilder<AndroidInput>& t) {
  t.field("buttonEvents", &AndroidInput::buttonEvents);
  t.operation("Logic", &AndroidInput::Logic);
}

void OculusHeadPose::reflect(TypeBuilder<OculusHeadPose>& t) {
  t.disallowMultiple();
}

void registerMenuComponents() {
  using Events = AndroidInput::ButtonEvents;
  EnumRegistry::add<Events>(
      "ButtonEvents",
      {{"exit", Events::exit}, {"loadMenu", Events::loadMenu}, {"none", Events::none}});
  ComponentRegistry::add<CamPlatformManager>("CamPlatformManager");
  ComponentRegistry::add<AndroidInput>("AndroidInput");
  ComponentRegistry::add<OculusHeadPose>("OculusHeadPose");
}

}  // namespace orbek
