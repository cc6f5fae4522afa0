/*
 * Creates or adopts the scene's camera rig and answers static queries about the head camera
 * through localCPM_. onCreate claims that pointer, instantiates the rig for the current headset,
 * attaches it and applies the stored view flag, in that order. VRMode does the actual switching,
 * and the orientation calls and the toggle go through it. The main camera's enabled flag doubles
 * as the record of which view is on.
 */
#include "menu/CamPlatformManager.h"

#include "calibration/SensorOrGVR.h"
#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

struct CamPlatformManagerState {
  static void reset() { CamPlatformManager::localCPM_ = nullptr; }
};

void CamPlatformManager::resetClassState() {
  CamPlatformManagerState::reset();
}

void CamPlatformManager::onCreate() {
  // This comes before the early returns, so a manager with a preset rig, or with none at all, is
  // still the one the static calls reach.
  localCPM_ = this;
  // A preset rig keeps its scene placement and camera states: neither ActualZero nor VRMode runs
  // for it here.
  if (ActualTransform != nullptr)
    return;
  const bool cardBoard = ORBEKSittings::CardBoard();
  if ((cardBoard ? PerfabCardCam : PerfabGearCam).empty()) {
    // A scene fault, but the scene plays on without a view of its own.
    log::error("CamPlatformManager on '" + object().path() + "': no camera rig to make (" +
               (cardBoard ? "PerfabCardCam" : "PerfabGearCam") + " is not set)");
    // ActualTransform stays null, so getMainCam and getRatatedHead return null and their callers
    // have to check for it.
    return;
  }
  if (cardBoard) {
    SceneObject& rig = PerfabCardCam.instantiate(engine(), &node());
    ActualTransform = &rig;
    sensorOrGVR = rig.getComponent<SensorOrGVR>();
  } else {
    ActualTransform = &PerfabGearCam.instantiate(engine(), &node());
  }
  ActualZero();
  VRMode(ORBEKData::vrMode());
}

void CamPlatformManager::onDestroy() {
  // If another manager has already taken over the pointer, destroying this one must not clear it.
  if (localCPM_ == this)
    localCPM_ = nullptr;
}

void CamPlatformManager::ActualZero() {
  if (ActualTransform == nullptr)
    return;
  Node& rig = ActualTransform->node();
  rig.setParent(&node(), false);
  rig.setLocalPosition(glm::vec3(0.0f));
  rig.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (HUD != nullptr) {
    if (Camera* head = headCamera())
      HUD->node().setParent(&head->node(), true);
  }
}

// Only the cardboard rig has eye cameras to switch; any other rig keeps its one camera on, so
// its view never goes dark.
void CamPlatformManager::VRMode(bool option) {
  if (localCPM_ == nullptr || localCPM_->sensorOrGVR == nullptr)
    return;
  SensorOrGVR& head = *localCPM_->sensorOrGVR;
  head.MainCam()->setEnabled(!option);
  head.LeftEye()->object().setActive(option);
  head.RightEye()->object().setActive(option);
}

void CamPlatformManager::SetPortraitScreen() {
  Screen::setOrientation(ScreenOrientation::Portrait);
  VRMode(false);
}

void CamPlatformManager::SetLandscape() {
  Screen::setOrientation(ScreenOrientation::LandscapeLeft);
  if (ORBEKData::vrMode())
    VRMode(true);
}

void CamPlatformManager::ReBackMode() {
  SetLandscape();
}

Camera* CamPlatformManager::getMainCam() {
  return localCPM_ == nullptr ? nullptr : localCPM_->headCamera();
}

SceneObject* CamPlatformManager::getRatatedHead() {
  Camera* head = getMainCam();
  return head == nullptr ? nullptr : &head->object();
}

// With no head camera the answer is false, the same as for the single view.
bool CamPlatformManager::SteroMode() {
  Camera* head = getMainCam();
  return head != nullptr && !head->enabled();
}

// An enabled main camera means the single view, so its flag is just the option to pass: true turns
// stereo on, and the next call finds the camera disabled and passes false.
void CamPlatformManager::Set_VR_NoVR_Mode() {
  if (Camera* head = headCamera())
    VRMode(head->enabled());
}

Camera* CamPlatformManager::headCamera() const {
  if (sensorOrGVR != nullptr)
    return sensorOrGVR->MainCam();
  if (ActualTransform == nullptr)
    return nullptr;
  return ActualTransform->getComponentInChildren<Camera>(true);
}

// Scene controls bind the view switches and the orientation changes by name.
void CamPlatformManager::reflect(TypeBuilder<CamPlatformManager>& t) {
  // No field is marked required: onCreate copes with an unset template or rig, and ActualZero with
  // an unset HUD.
  t.field("PerfabCardCam", &CamPlatformManager::PerfabCardCam);
  t.field("PerfabGearCam", &CamPlatformManager::PerfabGearCam);
  t.field("HUD", &CamPlatformManager::HUD);
  t.field("ActualTransform", &CamPlatformManager::ActualTransform);
  t.operation("Set_VR_NoVR_Mode", &CamPlatformManager::Set_VR_NoVR_Mode);
  t.operation("ActualZero", &CamPlatformManager::ActualZero);
  t.operation("VRMode", &CamPlatformManager::vrModeFromScene);
  t.operation("SetPortraitScreen", &CamPlatformManager::portraitFromScene);
  t.operation("SetLandscape", &CamPlatformManager::landscapeFromScene);
  t.operation("ReBackMode", &CamPlatformManager::reBackFromScene);
}

}  // namespace orbek
