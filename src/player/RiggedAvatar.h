#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "player/ActionItem.h"
#include "player/Angles.h"
#include "player/JointGameObject.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Animator;
class Node;
class SceneObject;
namespace bt {
class Skeleton;
}

// The player's body in the game scene, on the object of the player's character capsule. With
// the depth sensor it poses the first-person arms and the character model from the tracked
// skeleton each frame, stands the avatar at the player's torso height and hands the avatar's
// gestures to the action table; with the phone alone it holds the character in a free pose and
// lets a jerk of the phone (or the headset's D-pad) play a random action. Either way it turns
// the head with the headset, steers the ride by the player's sideways lean and sorts every
// knock of the capsule into a damage band: a graze slows, a head-on crash ends the run.
class RiggedAvatar : public Component {
 public:
  // A lean of 30 degrees steers at full strength.
  static constexpr float one_three = 1.0f / 30.0f;
  // The facing factor grows from nothing to full over 90 degrees of yaw.
  static constexpr float one_nine = 1.0f / 90.0f;

  const char* typeName() const override { return "RiggedAvatar"; }
  static void reflect(TypeBuilder<RiggedAvatar>& t);

  // ---- scene-set
  Node* BaseAvatar = nullptr;
  std::vector<JointGameObject> jointAvatar;
  std::vector<JointGameObject> jointPers;
  std::vector<JointGameObject> jointPersMove{3};
  Node* torso = nullptr;
  Node* head = nullptr;
  Node* headTransform = nullptr;           // optional
  Node* headDirectionTransform = nullptr;  // set at start: the camera rig's rotated head
  Node* headPivot = nullptr;
  std::vector<Man::Action::ActionItem> Actions;
  Animator* ManAnimator = nullptr;  // optional
  Node* PersHead = nullptr;
  glm::vec3 LR_Torso_Tr{1.0f, 0.0f, 0.0f};
  float RL_Torso_kRot = 0.0f;
  glm::quat q0{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat neckRotationOffset{1.0f, 0.0f, 0.0f, 0.0f};  // captured at start
  Angles Low;
  Angles Midle;
  Angles Fatal;
  bool LockAction = false;
  std::vector<glm::quat> FreePoseJoint;
  Node* TrgetRotater = nullptr;       // set at start in phone mode
  SceneObject* SelectArea = nullptr;  // optional
  float moveAngles = 0.0f;
  // Which way the ride runs in this world, in degrees of yaw turned from the ride toward yaw 270
  // that the facing rules were written for (0: a world that rides toward 270; 90: one that rides
  // along +z, yaw 0). The head's yaw is read this much less before the facing factor.
  float rideYaw = 0.0f;

  // How a hit of the capsule was taken: the run ended, or the ride was slowed (a street
  // object run into, a wall grazed).
  enum class HitKind { Fatal, Slowing };

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // Raised for every hit the capsule takes that counts (not for the player's own parts).
  static inline Event<HitKind, const SceneObject&> hitTaken;

  // ---- operations (the action table, the calibration and the clips' events call them)
  void Act(const std::string& aimationName);
  void Colibration();
  void SetUnBoolOperation(const std::string& NameVar);
  void SetZeroFloatOperation(const std::string& NameVar);
  void LockDislock(int _lock);
  void SkeletsUpdate();
  static void JointsUpdateRotate(std::vector<JointGameObject>& joints,
                                 const bt::Skeleton& skeleton);
  // Joint positions are placed where the avatar's root stands: on the riding player, not at the
  // start line.
  void JointsUpdateMove(std::vector<JointGameObject>& joints, const bt::Skeleton& skeleton) const;
  void GetFreePose();

  // The signed lean, as a share of full steering, of a torso or phone roll in degrees.
  static float LeanOfRoll(float k);
  // How much of the lean counts when the head faces this yaw (degrees, [0, 360)).
  static float FacingFactor(float yaw);
  // The head's world yaw as the facing factor reads it in a world whose ride is turned by
  // `rideYaw` (both degrees), in [0, 360).
  static float FacingYaw(float headYaw, float rideYaw);
  // The direction of a hit from straight ahead, in [-180, 180): negative on the left.
  static float HitDirection(const glm::vec3& contactNormal);

  void onStart() override;
  void onFrame() override;
  void onDestroy() override;
  void onControllerHit(const ControllerHit& hit) override;

 private:
  void turnHead();
  void phoneActionTrigger();
  void steerByLean();
  float leanInput(float& facing) const;
};

}  // namespace orbek
