#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Sequence.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Button;
class CanvasGroup;
class SceneObject;
class Toggle;

// Runs the consent screen the game opens with: asks for the Android permissions, then either
// goes straight on to the start-up scene (consent stored earlier) or shows the consent window
// in portrait with its check box, accept button and policy link. Fades the screen in from
// black. Owns nothing but the stored consent key it reads and writes.
class PrivacyPolicyController : public Component {
 public:
  // Only this stored value counts as consent.
  static constexpr int kConsentGiven = 1;
  static constexpr int kConsentWithdrawn = 0;

  const char* typeName() const override { return "PrivacyPolicyController"; }
  static void reflect(TypeBuilder<PrivacyPolicyController>& t);

  // ---- scene-set
  CanvasGroup* black = nullptr;     // the black overlay over the whole screen
  float speedToTransparent = 1.0f;  // fade rate per second
  float t = 0.0f;                   // fade progress
  SceneObject* privacyWindow = nullptr;
  Toggle* toggleAccept = nullptr;
  Button* acceptBtn = nullptr;   // usable only while the box is ticked
  std::string privacyPolicyURL;  // a web address, or a page of the content folder
  std::string privacyPrefString = "acceptedprivacy";

  // Consent given: stored, the window goes, the landscape headset view returns and the game
  // starts up.
  void Apply();
  void WithdrawConsent();
  // Bound to the box's label: the argument is ignored, the box flips.
  void SwitchToogleAccept(bool accepted);
  void ShowPrivacyPolicy();
  void DeleteKey();

  void onStart() override;
  void onFrame() override;

 private:
  Sequence launch();
  // Asks for a permission the game lacks; true when a request went out.
  static bool requestMissing(const char* permission);
  void storeConsent(int value);
};

}  // namespace orbek
