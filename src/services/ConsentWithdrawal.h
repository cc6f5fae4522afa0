#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SceneObject;

// The menu's way back out of the privacy consent. The player first asks, and a confirmation
// takes the place of the menu's controls; keeping the consent puts them back, withdrawing it
// stores the withdrawal and returns to the consent screen, which then asks again as on a
// first launch. The consent itself stays the consent screen's to give.
class ConsentWithdrawal : public Component {
 public:
  const char* typeName() const override { return "ConsentWithdrawal"; }
  static void reflect(TypeBuilder<ConsentWithdrawal>& t);

  // ---- scene-set
  SceneObject* confirmWindow = nullptr;    // "withdraw your consent?" with its two answers
  std::vector<SceneObject*> menuControls;  // hidden while the question is up
  std::string privacyPrefString = "acceptedprivacy";
  std::string consentScene = "PrivacyPolicy";

  // Shows the question instead of the menu's controls.
  void AskWithdrawConsent();
  // The answer "keep it": the question goes, the menu's controls come back.
  void KeepConsent();
  // The answer "withdraw": stored at once, then the consent screen.
  void WithdrawConsent();
};

}  // namespace orbek
