#include "GameComponents.h"

#include "hud/HudComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "player/PlayerComponents.h"
#include "sandbox/SandboxComponents.h"
#include "settings/SettingsComponents.h"
#include "tracking/TrackingComponents.h"
#include "world/WorldComponents.h"

namespace orbek {

void registerGameComponents() {
  registerRenderComponents();
  registerPhysicsComponents();
  registerAudioComponents();
  registerAnimationComponents();
  registerSandboxComponents();
  registerTrackingComponents();
  registerSettingsComponents();
  registerPlayerComponents();
  registerHudComponents();
  registerWorldComponents();
}

}  // namespace orbek
