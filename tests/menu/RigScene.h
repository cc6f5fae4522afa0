#pragma once

#include <glm/gtc/quaternion.hpp>

#include "calibration/CalibrationFlowComponents.h"
#include "menu/CamPlatformManager.h"
#include "menu/MenuComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ClassState.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiComponents.h"
#include "platform/xr/XRSettings.h"
#include "services/ServicesComponents.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "settings/SettingsComponents.h"

namespace orbek::testing {

// Class-wide state as a new process has it, with the shipped content and components known;
// cases of one table each start from here.
struct FreshProcess {
  FreshProcess() {
    ClassState::resetAll();
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    registerRenderComponents();
    registerAudioComponents();  // the rig's head is where the player hears from
    registerUiComponents();
    registerSettingsComponents();
    registerCalibrationFlowComponents();
    registerMenuComponents();
    registerServicesComponents();   // the rigs' screenshot aid and frame-rate read-out
    XRSettings::setEnabled(false);  // as the start-up scene leaves it
  }
};

// A scene with the build's settings asset and a camera manager that uses the shipped rigs.
struct RigScene : FreshProcess {
  using Platform = ORBEKSittings::PlatformMode;

  explicit RigScene(Platform platform, bool storedVR = true) {
    ORBEKData::vrMode(storedVR);
    auto* asset = engine.createObject("Settings").addComponent<ORBEKSittings>();
    asset->PlatformGame = platform;
    asset->Inicializate();
  }

  // The manager is filled in before its creation hook, as the scene loader does.
  CamPlatformManager& addManager(SceneObject* hud = nullptr, SceneObject* preset = nullptr) {
    SceneObject& object = engine.createObject("CamManager");
    object.setActive(false);
    object.node().setPosition(kManagerPosition);
    object.node().setRotation(kManagerRotation());
    auto* cpm = object.addComponent<CamPlatformManager>();
    cpm->PerfabCardCam = {"CardBoardCamRig"};
    cpm->PerfabGearCam = {"OculusCamRig"};
    cpm->HUD = hud;
    cpm->ActualTransform = preset;
    object.setActive(true);
    return *cpm;
  }

  static constexpr glm::vec3 kManagerPosition{1.0f, 2.0f, 3.0f};
  static glm::quat kManagerRotation() {
    return glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  }

  Engine engine;
};

}  // namespace orbek::testing
