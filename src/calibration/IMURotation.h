#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Sequence.h"

namespace orbek {

template <class T>
class TypeBuilder;

// The head (phone) orientation estimated from the phone's own motion sensors, for the whole
// process: the gyroscope integrated, levelled against gravity and, in sensor mode, pulled
// slowly towards the compass heading while the head turns. On top sits a room base rotation
// (a yaw) that is kept in the tracker's configuration between runs. In phone mode the heading
// at start is cancelled, so the published rotation starts looking straight ahead.
//
// One registered instance per process; a later one removes itself. While it runs it keeps the
// screen awake and the compass and gyroscope switched on.
class IMURotation : public Component {
 public:
  const char* typeName() const override { return "IMURotation"; }
  static void reflect(TypeBuilder<IMURotation>& t);

  // ---- sensor estimate (slerpVectorsCoeff, slerpRotationsCoeff and the magnetic settings are
  // scene-set)
  glm::vec3 magneticHeading{0.0f};           // this frame's compass, in the head's axes
  glm::vec3 gyroGravity{0.0f, -1.0f, 0.0f};  // this frame's gravity, in the head's axes
  glm::vec3 gyroRateUnbiased{0.0f};          // rad/s, the device's own axes
  glm::vec3 crossProd{0.0f};                 // unit heading reference from gravity and compass
  glm::vec3 smoothedMagneticHeading{0.0f};
  glm::vec3 smoothedGravity{0.0f};
  float slerpVectorsCoeff = 20.0f;                  // per second: low-pass of the two vectors
  float slerpRotationsCoeff = 0.5f;                 // per second: levelling and compass pull
  glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};   // room base rotation, a pure yaw
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};       // integrated, levelled, corrected
  glm::quat finalRotation{1.0f, 0.0f, 0.0f, 0.0f};  // what Rotation gives
  glm::quat offsetComp{0.0f, 0.0f, 0.0f, 0.0f};     // cancels the start heading (phone mode)
  bool magneticCorrection = true;
  bool correctionOn = false;                           // hysteresis state of the compass pull
  float magneticCorrectionMinAngleOn = 20.0f;          // degrees of error that switch the pull on
  float magneticCorretcionMaxAngleOff = 3.0f;          // degrees of error that switch it off
  float magneticCorrectionMinAngularVelocity = 10.0f;  // deg/s the head must turn for a pull

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // The tracker configuration key of the stored base rotation.
  static inline const std::string ROOM_BASE_ROTATION = "Cookies.RoomBaseRotation";

  // The registered service: else one found in the loaded scenes, else a new object
  // "IMURotation". It survives scene loads from then on.
  static IMURotation& Instance();

  const glm::quat& Rotation() const { return finalRotation; }
  // Keeps only the yaw of additionalRotation x inverse(rotation) as the base rotation, and
  // stores it (sensor mode).
  void SetBaseRotation(const glm::quat& additionalRotation);

  void LoadBaseRotation();
  void SaveBaseRotation();
  void InitRotation();
  void Rotate();

  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  friend struct IMURotationState;

  Sequence StartSequence();
  void ReadSensors();
  void SmoothVectors(float dt);
  void IntegrateGyroscope(float dt);
  void Level(float dt);
  void CorrectHeading(float dt);
  void Publish();
  // The stored text as a base rotation; false (with one error line) when it is no rotation.
  bool DecodeBaseRotation(const std::string& text, glm::quat& decoded) const;
  static bool SensorMode();

  static inline IMURotation* instance = nullptr;
};

}  // namespace orbek
