/*
 * Switches between the menu's controls and a confirmation window, and on withdrawal records the
 * answer in the preferences and loads the consent scene. The three steps are exposed as
 * operations, so scene data can refer to them by name.
 */
#include "services/ConsentWithdrawal.h"

#include "platform/app/Preferences.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "services/PrivacyPolicyController.h"

namespace orbek {

void ConsentWithdrawal::AskWithdrawConsent() {
  for (SceneObject* control : menuControls)
    control->setActive(false);
  confirmWindow->setActive(true);
}

// Every listed control ends up active, even one that was inactive before the question was asked.
void ConsentWithdrawal::KeepConsent() {
  confirmWindow->setActive(false);
  for (SceneObject* control : menuControls)
    control->setActive(true);
}

void ConsentWithdrawal::WithdrawConsent() {
  // Saved before the scene changes: a withdrawal must hold even if the game ends right here.
  Preferences::setInt(privacyPrefString, PrivacyPolicyController::kConsentWithdrawn);
  Preferences::save();
  log::info("Privacy consent withdrawn");
  // If loading fails, the withdrawal stays stored and the confirmation window is left as it was.
  if (!Engine::get().scenes().loadScene(consentScene))
    log::error("Cannot return to the consent screen: " + Engine::get().scenes().lastError());
}

void ConsentWithdrawal::reflect(TypeBuilder<ConsentWithdrawal>& t) {
  t.field("confirmWindow", &ConsentWithdrawal::confirmWindow).required();
  t.field("menuControls", &ConsentWithdrawal::menuControls);
  // Must name the same key that PrivacyPolicyController reads, or that screen would still find the
  // old consent.
  t.field("privacyPrefString", &ConsentWithdrawal::privacyPrefString);
  t.field("consentScene", &ConsentWithdrawal::consentScene);
  t.operation("AskWithdrawConsent", &ConsentWithdrawal::AskWithdrawConsent);
  t.operation("KeepConsent", &ConsentWithdrawal::KeepConsent);
  t.operation("WithdrawConsent", &ConsentWithdrawal::WithdrawConsent);
}

}  // namespace orbek
