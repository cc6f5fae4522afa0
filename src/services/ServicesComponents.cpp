#include "services/ServicesComponents.h"

#include "platform/render/Text3D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"
#include "services/BuildSettingsRegistrar.h"
#include "services/ConsentWithdrawal.h"
#include "services/GiveFps.h"
#include "services/HiResScreenShots.h"
#include "services/PrivacyPolicyController.h"
#include "services/SceneStartActions.h"
#include "services/StartUpToMenu.h"
#include "services/TranslarerImage.h"
#include "services/TranslarerText.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

namespace {
// Most physics steps or frames a count of scene data may hold: hours of play, far from where
// a counter running up to it overflows.
constexpr int32_t kMaxSteps = 1'000'000;
// Largest side of a high-resolution screenshot, in pixels (what a GPU's render target holds).
constexpr int32_t kMaxShotSide = 8192;
}  // namespace

void GiveFps::reflect(TypeBuilder<GiveFps>& t) {
  t.field("textOut", &GiveFps::textOut);
  t.field("outText", &GiveFps::outText).required();
}

void HiResScreenShots::reflect(TypeBuilder<HiResScreenShots>& t) {
  t.field("resWidth", &HiResScreenShots::resWidth).range(1, kMaxShotSide);
  t.field("resHeight", &HiResScreenShots::resHeight).range(1, kMaxShotSide);
  t.field("mode", &HiResScreenShots::mode);
  t.field("path", &HiResScreenShots::path);
  t.operation("TakeHiResShot", &HiResScreenShots::TakeHiResShot);
}

void TranslarerText::reflect(TypeBuilder<TranslarerText>& t) {
  t.field("AltText_Sensor", &TranslarerText::AltText_Sensor);
  t.field("AltText_Card", &TranslarerText::AltText_Card);
}

void TranslarerImage::reflect(TypeBuilder<TranslarerImage>& t) {
  t.field("AltObject", &TranslarerImage::AltObject).required();
  t.field("localPos_Alt", &TranslarerImage::localPos_Alt);
}

void PrivacyPolicyController::reflect(TypeBuilder<PrivacyPolicyController>& t) {
  t.field("black", &PrivacyPolicyController::black).required();
  t.field("speedToTransparent", &PrivacyPolicyController::speedToTransparent);
  t.field("t", &PrivacyPolicyController::t);
  t.field("privacyWindow", &PrivacyPolicyController::privacyWindow).required();
  t.field("toggleAccept", &PrivacyPolicyController::toggleAccept).required();
  t.field("acceptBtn", &PrivacyPolicyController::acceptBtn).required();
  t.field("privacyPolicyURL", &PrivacyPolicyController::privacyPolicyURL);
  t.field("privacyPrefString", &PrivacyPolicyController::privacyPrefString);
  t.operation("Apply", &PrivacyPolicyController::Apply);
  t.operation("WithdrawConsent", &PrivacyPolicyController::WithdrawConsent);
  t.operation("SwitchToogleAccept", &PrivacyPolicyController::SwitchToogleAccept);
  t.operation("ShowPrivacyPolicy", &PrivacyPolicyController::ShowPrivacyPolicy);
  t.operation("DeleteKey", &PrivacyPolicyController::DeleteKey);
}

void ConsentWithdrawal::reflect(TypeBuilder<ConsentWithdrawal>& t) {
  t.field("confirmWindow", &ConsentWithdrawal::confirmWindow).required();
  t.field("menuControls", &ConsentWithdrawal::menuControls);
  t.field("privacyPrefString", &ConsentWithdrawal::privacyPrefString);
  t.field("consentScene", &ConsentWithdrawal::consentScene);
  t.operation("AskWithdrawConsent", &ConsentWithdrawal::AskWithdrawConsent);
  t.operation("KeepConsent", &ConsentWithdrawal::KeepConsent);
  t.operation("WithdrawConsent", &ConsentWithdrawal::WithdrawConsent);
}

void BuildSettingsRegistrar::reflect(TypeBuilder<BuildSettingsRegistrar>& t) {
  t.field("TS", &BuildSettingsRegistrar::TS).required();
}

void StartUpToMenu::reflect(TypeBuilder<StartUpToMenu>& t) {
  t.field("framesBeforeMenu", &StartUpToMenu::framesBeforeMenu).range(0, kMaxSteps);
}

void SceneStartActions::reflect(TypeBuilder<SceneStartActions>& t) {
  t.field("actions", &SceneStartActions::actions);
}

void registerServicesComponents() {
  EnumRegistry::add<HiResScreenShots::TextureFormat>(
      "TextureFormat", {{"ARGB32", HiResScreenShots::TextureFormat::ARGB32}});
  ComponentRegistry::add<GiveFps>("GiveFps");
  ComponentRegistry::add<HiResScreenShots>("HiResScreenShots");
  ComponentRegistry::add<TranslarerText>("TranslarerText");
  ComponentRegistry::add<PrivacyPolicyController>("PrivacyPolicyController");
  ComponentRegistry::add<ConsentWithdrawal>("ConsentWithdrawal");
  ComponentRegistry::add<StartUpToMenu>("StartUpToMenu");
  ComponentRegistry::add<BuildSettingsRegistrar>("BuildSettingsRegistrar");
  ComponentRegistry::add<SceneStartActions>("SceneStartActions");
  ComponentRegistry::add<TranslarerImage>("TranslarerImage");
}

}  // namespace orbek
