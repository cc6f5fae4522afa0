#include "GameComponents.h"

#include "calibration/CalibrationViewComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "sandbox/SandboxComponents.h"
#include "settings/SettingsComponents.h"
#include "tracking/TrackingComponents.h"

namespace orbek {

void registerGameComponents() {
  registerRenderComponents();
  registerPhysicsComponents();
  registerAudioComponents();
  registerAnimationComponents();
  registerSandboxComponents();
  registerTrackingComponents();
  registerSettingsComponents();
  registerCalibrationViewComponents();
}

}  // namespace orbek
