#include "services/PrivacyPolicyController.h"

#include "menu/CamPlatformManager.h"
#include "platform/app/Application.h"
#include "platform/app/Permissions.h"
#include "platform/app/Preferences.h"
#include "platform/core/Time.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"
#include "settings/LoadControl.h"

namespace orbek {

void PrivacyPolicyController::onStart() {
  startSequence(launch());
}

// The permission answers are the system's business: each request gets one frame and the
// consent question follows whatever the player chose.
Sequence PrivacyPolicyController::launch() {
  for (const char* permission : {Permissions::kExternalStorageWrite,
                                 Permissions::kExternalStorageRead, Permissions::kCoarseLocation}) {
    // With the permissions already granted there is no wait, and the sequence reaches the consent
    // check in the same frame.
    if (requestMissing(permission))
      co_await WaitFrame{};
  }
  // A key that was never stored reads as withdrawn, so a first run opens the window.
  if (Preferences::getInt(privacyPrefString, kConsentWithdrawn) == kConsentGiven) {
    CamPlatformManager::ReBackMode();
    LoadControl::LoadAwake();
    co_return;
  }
  privacyWindow->setActive(true);
  CamPlatformManager::SetPortraitScreen();
}

bool PrivacyPolicyController::requestMissing(const char* permission) {
  if (Permissions::hasPermission(permission))
    return false;
  Permissions::requestPermission(permission);
  return true;
}

void PrivacyPolicyController::onFrame() {
  if (t >= 1.0f)
    return;
  t += Time::deltaTime() * speedToTransparent;
  black->setAlpha(1.0f - t);
}

void PrivacyPolicyController::Apply() {
  storeConsent(kConsentGiven);
  privacyWindow->setActive(false);
  CamPlatformManager::ReBackMode();
  LoadControl::LoadAwake();
}

void PrivacyPolicyController::WithdrawConsent() {
  storeConsent(kConsentWithdrawn);
  privacyWindow->setActive(true);
}

void PrivacyPolicyController::SwitchToogleAccept(bool /*accepted*/) {
  // The box is flipped first because the button then takes its state from the new value.
  toggleAccept->setIsOn(!toggleAccept->isOn());
  acceptBtn->setInteractable(toggleAccept->isOn());
}

// A web address opens as it stands (only http and https are let through); anything without
// a scheme is a page shipped in the content folder, and must stay inside it.
void PrivacyPolicyController::ShowPrivacyPolicy() {
  if (privacyPolicyURL.find(':') != std::string::npos) {
    Application::openURL(privacyPolicyURL);
    return;
  }
  Application::openLocalPage(ContentDirectory::get() / privacyPolicyURL, ContentDirectory::get());
}

// With the key gone, launch() falls back to its default and asks again at the next start.
void PrivacyPolicyController::DeleteKey() {
  Preferences::deleteKey(privacyPrefString);
  Preferences::save();
}

// Saved at once: a consent given just before the phone dies must not be asked for again.
void PrivacyPolicyController::storeConsent(int value) {
  Preferences::setInt(privacyPrefString, value);
  Preferences::save();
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

}  // namespace orbek
