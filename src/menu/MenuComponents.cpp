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
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace orbek {

namespace {
// Longest hover life of a scaling button, in seconds.
constexpr uint32_t kMaxHoverSeconds = 3600;
}  // namespace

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

void ButtonControl::reflect(TypeBuilder<ButtonControl>& t) {
  t.field("_base", &ButtonControl::_base).required();
  t.field("_body", &ButtonControl::_body).required();
  t.field("_effect", &ButtonControl::_effect).required();
  t.field("smth", &ButtonControl::smth);
  t.field("clickBias", &ButtonControl::clickBias);
  t.field("fingerPoint_L", &ButtonControl::fingerPoint_L).required();
  t.field("fingerPoint_R", &ButtonControl::fingerPoint_R).required();
  t.field("Color_On", &ButtonControl::Color_On);
  t.field("Select_Color", &ButtonControl::Select_Color);
  t.field("t", &ButtonControl::t);
  t.field("Scale_Anim", &ButtonControl::Scale_Anim);
  t.field("Color_Anim", &ButtonControl::Color_Anim);
  t.field("t_Anim", &ButtonControl::t_Anim);
  t.field("ClickEvents", &ButtonControl::ClickEvents);
  t.operation("ClickButton", &ButtonControl::ClickButton);
  t.operation("OnTargetExit", &ButtonControl::OnTargetExit);
  t.operation("ClickE", &ButtonControl::ClickE);
}

void ItemInfo::reflect(TypeBuilder<ItemInfo>& t) {
  t.field("look", &ItemInfo::look);
  t.field("elements", &ItemInfo::elements).required();
  t.field("AlphaCurv", &ItemInfo::AlphaCurv);
  t.field("speed", &ItemInfo::speed);
  t.operation("Show", &ItemInfo::Show);
  t.operation("Hide", &ItemInfo::Hide);
  t.operation("Fill_Full", &ItemInfo::Fill_Full);
  t.operation("Full_Zero", &ItemInfo::Full_Zero);
  t.operation("Full_Show", &ItemInfo::Full_Show);
}

// The pager's moves are bound to the tutorial's buttons.
void Paralax_plane::reflect(TypeBuilder<Paralax_plane>& t) {
  t.field("labels", &Paralax_plane::labels).required();
  t.field("PreviwPoint", &Paralax_plane::PreviwPoint).required();
  t.field("ThisPoint", &Paralax_plane::ThisPoint).required();
  t.field("NextPoint", &Paralax_plane::NextPoint).required();
  t.field("minScale", &Paralax_plane::minScale);
  t.field("smth", &Paralax_plane::smth);
  t.field("MainMenu", &Paralax_plane::MainMenu).required();
  t.field("StartCanvas", &Paralax_plane::StartCanvas).required();
  t.field("ButtonN", &Paralax_plane::ButtonN).required();
  t.operation("next", &Paralax_plane::next);
  t.operation("back", &Paralax_plane::back);
  t.operation("ShowMenu", &Paralax_plane::ShowMenu);
  t.operation("ShowTutor", &Paralax_plane::ShowTutor);
  t.operation("ZeroItem", &Paralax_plane::ZeroItem);
  t.operation("ShowItem", &Paralax_plane::ShowItem);
}

void VR_ScalerButton::reflect(TypeBuilder<VR_ScalerButton>& t) {
  t.field("Background", &VR_ScalerButton::Background);
  t.field("BaseButton", &VR_ScalerButton::BaseButton);
  t.field("MaxSizeBack", &VR_ScalerButton::MaxSizeBack);
  t.field("MinSizeBack", &VR_ScalerButton::MinSizeBack);
  t.field("MaxSizeBase", &VR_ScalerButton::MaxSizeBase);
  t.field("MinSizeBase", &VR_ScalerButton::MinSizeBase);
  t.field("Text", &VR_ScalerButton::Text);
  t.field("smthAnimate", &VR_ScalerButton::smthAnimate);
  t.field("TimeLife", &VR_ScalerButton::TimeLife);
  t.field("timeLife", &VR_ScalerButton::timeLife).range(0u, kMaxHoverSeconds);
  t.operation("StartHover", &VR_ScalerButton::StartHover);
  t.operation("OnHover", &VR_ScalerButton::OnHover);
  t.operation("StartLeave", &VR_ScalerButton::StartLeave);
  t.operation("OnLeave", &VR_ScalerButton::OnLeave);
  t.operation("Set_On_Off_VR", &VR_ScalerButton::Set_On_Off_VR);
}

void MenuUrbanControl::reflect(TypeBuilder<MenuUrbanControl>& t) {
  t.field("finger_R", &MenuUrbanControl::finger_R).required();
  t.field("finger_L", &MenuUrbanControl::finger_L).required();
  t.field("MainCam", &MenuUrbanControl::MainCam).required();
  t.field("localPoint_R", &MenuUrbanControl::localPoint_R).required();
  t.field("localPoint_L", &MenuUrbanControl::localPoint_L).required();
  t.field("Progress", &MenuUrbanControl::Progress).required();
  t.field("SpeedFill", &MenuUrbanControl::SpeedFill);
  t.field("ScoreRecord", &MenuUrbanControl::ScoreRecord).required();
  t.field("Used_bonus", &MenuUrbanControl::Used_bonus).required();
  t.field("Crash_Copter", &MenuUrbanControl::Crash_Copter).required();
  t.field("Crash_Trash", &MenuUrbanControl::Crash_Trash).required();
  t.field("Fatal_Game", &MenuUrbanControl::Fatal_Game).required();
  t.field("Complate_Game", &MenuUrbanControl::Complate_Game).required();
  t.field("CenterMM", &MenuUrbanControl::CenterMM).required();
}

void GazeReticle::reflect(TypeBuilder<GazeReticle>& t) {
  t.field("Head", &GazeReticle::Head);
  t.field("nearest", &GazeReticle::nearest);
  t.field("farthest", &GazeReticle::farthest);
  t.field("sizePerMetre", &GazeReticle::sizePerMetre);
}

void registerMenuComponents() {
  using Mode = ButtonControl::ClickMode;
  EnumRegistry::add<Mode>(
      "ClickMode",
      {{"Finish", Mode::Finish}, {"CardBoard", Mode::CardBoard}, {"none", Mode::none}});
  ComponentRegistry::add<ButtonControl>("ButtonControl");
  ComponentRegistry::add<ItemInfo>("ItemInfo");
  ComponentRegistry::add<Paralax_plane>("Paralax_plane");
  using Events = AndroidInput::ButtonEvents;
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

}  // namespace orbek
