#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Camera;
class SceneObject;
class SensorOrGVR;

// Puts the camera rig of the build's headset into the scene: the cardboard rig (single view
// or split stereo view, switched here) or the Oculus rig, placed at this object, with the HUD
// hung on the head camera. Serves the head camera to the gun, the avatar and the menu, and
// turns the screen between portrait (the consent screen) and landscape. The manager of the
// scene being played is the class-wide one; a scene without a manager leaves none.
class CamPlatformManager : public Component {
 public:
  const char* typeName() const override { return "CamPlatformManager"; }
  static void reflect(TypeBuilder<CamPlatformManager>& t);

  // ---- scene-set
  TemplateRef PerfabCardCam;               // the cardboard rig, with its SensorOrGVR
  TemplateRef PerfabGearCam;               // the Oculus rig
  SceneObject* HUD = nullptr;              // optional: moves with the head
  SceneObject* ActualTransform = nullptr;  // the rig in use; preset: nothing is instantiated

  // ---- run-time state
  SensorOrGVR* sensorOrGVR = nullptr;  // the instantiated cardboard rig's head source

  static CamPlatformManager* localCPM() { return localCPM_; }

  // Stereo view on the cardboard rig (eye cameras on, main camera off) or single view.
  static void VRMode(bool option);
  static void SetPortraitScreen();
  // Landscape, and the stereo view when the stored headset flag says so.
  static void SetLandscape();
  static void ReBackMode();
  // The head camera: the cardboard rig's main camera, or the camera of any other rig.
  static Camera* getMainCam();
  // The scene object of the head camera (the rotated head).
  static SceneObject* getRatatedHead();
  // The stereo view is on: the main camera is disabled.
  static bool SteroMode();

  // Toggles between the two views without touching the stored flag.
  void Set_VR_NoVR_Mode();
  // Hangs the rig at this object and the HUD on the head.
  void ActualZero();

  void onCreate() override;
  void onDestroy() override;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  friend struct CamPlatformManagerState;
  Camera* headCamera() const;
  // Scene controls reach the class-wide switches through the scene's manager.
  void vrModeFromScene(bool option) { VRMode(option); }
  void portraitFromScene() { SetPortraitScreen(); }
  void landscapeFromScene() { SetLandscape(); }
  void reBackFromScene() { ReBackMode(); }

  static inline CamPlatformManager* localCPM_ = nullptr;
};

}  // namespace orbek
