#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/bodytracking/JointType.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// The calibration's class-wide event is called onStart, like the engine's start hook: this
// base takes the hook and hands it on under another name.
class TPoseCalibrationHooks : public Component {
 protected:
  virtual void startHook() = 0;

 private:
  void onStart() final { startHook(); }
};

// Recognises the calibration pose held by the tracked player (a T-pose, or the right arm
// raised with the forearm bent up) and announces through class-wide events when a calibration
// starts, how far the hold has got, when it fails and when it succeeds. It moves nothing
// itself: the menu intro, the floor and sensor orientation, the head recentring, the camera
// view and the avatar react to its events. The first instance survives scene loads and stays
// in charge for the process; a later one removes itself.
class TPoseCalibration : public TPoseCalibrationHooks {
 public:
  enum class CalibrationType : int32_t { TPose = 0, RightHand90DegreesUTurn = 1 };

  using OnStartHandler = Event<>;
  using OnProgressHandler = Event<float>;
  using OnFailHandler = Event<>;
  using OnSuccessHandler = Event<glm::quat>;

  const char* typeName() const override { return "TPoseCalibration"; }
  static void reflect(TypeBuilder<TPoseCalibration>& t);

  // ---- scene-set
  CalibrationType calibrationType = CalibrationType::TPose;
  float calibrationTime = 0.0f;       // seconds of real time the pose must be held; positive
  float maxAngle = 30.0f;             // degrees of tolerance of the pose test
  float maxSqrDifference = 10000.0f;  // mm²: how far a checked joint may move during the hold

  // ---- run-time state
  std::vector<bt::JointType> checkedJoints;  // the pose's joints, in the order the tests read
  std::vector<glm::vec3> initPositions;      // where the pose was recognised (mm)
  std::vector<glm::vec3> currentPositions;   // the latest hold check (mm)
  float timer = 0.0f;
  float cooldown = 0.0f;
  bool calibrationStarted = false;
  bool HaveColebration = false;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // ---- class-wide events
  static inline OnStartHandler onStart;
  static inline OnProgressHandler onProgress;  // 0 .. 1
  static inline OnFailHandler onFail;
  static inline OnSuccessHandler onSuccess;  // the head angles of the pose
  static inline OnStartHandler Complate;

  TPoseCalibration();

  float CalibrationTime() const { return calibrationTime; }
  bool haveColibrate() const { return HaveColebration; }
  // The sensor pitch derived at the last success (while someone listened to onSuccess).
  static glm::quat SensorOrientation() { return sensorOrientation; }

  // The pose test, once; run by the frame step while no hold is in progress.
  void StartCalibration();

  void onFrame() override;

 private:
  void startHook() override;
  friend struct TPoseCalibrationState;
  // The hold check: every checked joint still confident and near where the pose began.
  void ProcessCalibration();
  // The success rotation from the pose and the phone's gravity; updates sensorOrientation.
  glm::quat GetHeadAngles();
  // Ends the hold as a calibration and raises the success events.
  void succeed();
  // An older instance already calibrates for the process.
  bool anotherInCharge() const;

  static inline glm::quat sensorOrientation{1, 0, 0, 0};
};

}  // namespace orbek
