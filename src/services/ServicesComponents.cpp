/*
 * Connects the services classes to the platform's registries: one function adds an enum's value
 * names and the component types, the other hands over the reset of class-wide state.
 */
#include "services/ServicesComponents.h"

#include "platform/core/ClassState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "services/BuildSettingsRegistrar.h"
#include "services/ConsentWithdrawal.h"
#include "services/GiveFps.h"
#include "services/HiResScreenShots.h"
#include "services/PrivacyPolicyController.h"
#include "services/SceneStartActions.h"
#include "services/StartUpToMenu.h"
#include "services/TranslarerImage.h"
#include "services/TranslarerText.h"

namespace orbek {

void registerServicesComponents() {
  // ARGB32 is the single name registered, so it is the one spelling of the format scene data can
  // use.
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

void registerServicesClassState() {
  // Instances need no entry here; a services class that gains static state does, or its values
  // carry over from one test to the next.
  ClassState::add(&GiveFps::resetClassState);
}

}  // namespace orbek
