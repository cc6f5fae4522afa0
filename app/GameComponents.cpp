/*
 * Puts the engine's modules and the game's subsystems on two lists: the class-wide state that can
 * be reset, and the component types that scene data can name. Registering the components runs the
 * class-state pass first, so one call at start-up fills both lists. The state pass can also be
 * called alone, by code that needs the reset but loads no scene.
 */
#include "GameComponents.h"

#include "calibration/CalibrationComponents.h"
#include "calibration/CalibrationFlowComponents.h"
#include "calibration/CalibrationViewComponents.h"
#include "hud/HudComponents.h"
#include "menu/MenuComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/audio/AudioClassState.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiClassState.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerComponents.h"
#include "sandbox/SandboxComponents.h"
#include "services/ServicesComponents.h"
#include "settings/SettingsComponents.h"
#include "tracking/TrackingComponents.h"
#include "world/WorldComponents.h"

namespace orbek {

void registerGameClassState() {
  registerUiClassState();
  registerAudioClassState();
  registerTrackingClassState();
  registerSandboxClassState();
  registerSettingsClassState();
  registerServicesClassState();
  registerMenuClassState();
  registerCalibrationClassState();
  registerPlayerClassState();
  registerHudClassState();
  registerWorldClassState();
}

void registerGameComponents() {
  // Render, physics and animation have no call in the class-state list, and calibration has one
  // there against three component groups below, so the two lists don't pair line by line. A new
  // subsystem with class-wide state needs a call in each.
  registerGameClassState();
  registerRenderComponents();
  registerUiComponents();
  registerPhysicsComponents();
  registerAudioComponents();
  registerAnimationComponents();
  registerSandboxComponents();
  registerTrackingComponents();
  registerSettingsComponents();
  registerServicesComponents();
  registerCalibrationFlowComponents();
  registerMenuComponents();
  registerCalibrationComponents();
  registerCalibrationViewComponents();
  registerPlayerComponents();
  registerHudComponents();
  registerWorldComponents();
}

}  // namespace orbek
