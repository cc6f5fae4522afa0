#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace orbek {

template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;
class Camera;
class CrashObj;
class GranatePool;
class MeshRenderer;
class Node;
class ParticleEmitter;
class Text3D;

// The player's hand gun. It aims by the tracked arm (sensor mode), by the gaze of the head
// camera (phone with a gyroscope) or by the phone's tilt (phone without one), turns the
// avatar's shoulder and elbow toward the aim in phone modes, and each physics step looks for
// the nearest registered destructible object ahead whose screen position lies near the aim
// point. Holding a target for the lock-on fires a homing grenade and spends energy, which
// recharges by itself; a bonus can run an automatic mode with unlimited energy.
//
// Besides its own aiming and firing, the class keeps the scene's register of guns: the gun of
// the current scene, the destructible objects it may aim at (each registers itself when it
// starts, in that order, and stays listed for the gun's life) and whether the automatic mode
// runs, which the HUD shows on the energy bar.
class SimpleGun : public Component {
 public:
  const char* typeName() const override { return "SimpleGun"; }
  static void reflect(TypeBuilder<SimpleGun>& t);

  // ---- scene-set (and the state the scene may preset)
  bool Act = false;
  Node* HeadMark = nullptr;
  Camera* cam = nullptr;
  glm::vec3 Midle{0.0f};
  Node* FromTransform = nullptr;
  Node* ToTransform = nullptr;
  // Farthest forward distance (world z) of a target.
  float DistWork = 15.0f;
  // Capture radius on the screen in pixels.
  float R_tagget = 256.0f;
  Text3D* TM = nullptr;
  // Bars of the read-out at full energy.
  float max_SimEnergy = 25.0f;
  float energy = 100.0f;
  float removeEnergy = 27.0f;
  float summEnergy = 0.2f;
  int32_t t = 0;
  int32_t max_T = 100;
  TemplateRef perfabGranate;
  CrashObj* DO = nullptr;
  ParticleEmitter* FireGun1 = nullptr;
  ParticleEmitter* FireGun2 = nullptr;
  glm::vec3 vec{0.0f};
  glm::vec3 Targ{0.0f};
  glm::vec3 CrashObjTarget{0.0f};
  // Renderers whose materials glow while the gun is live.
  std::vector<MeshRenderer*> LightSelect;
  float ColorSelects = 0.0f;
  float smth = 0.5f;
  // Half a turn about the vertical: the tracked arm is seen from the sensor's side.
  glm::quat q180{0.0f, 0.0f, 1.0f, 0.0f};
  float smthGun = 0.1f;
  AudioSource* Source = nullptr;
  std::shared_ptr<const AudioClip> Activ;
  std::shared_ptr<const AudioClip> Fire;

  // Every object registered with this gun, in registration order; it only grows.
  std::vector<CrashObj*> CrashObjects;

  float Scale = 1.0f;
  Node* Shulder = nullptr;
  Node* Ebow = nullptr;
  glm::quat Offset_Shulder{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat Offset_From{1.0f, 0.0f, 0.0f, 0.0f};
  int32_t TimeAutomatick = 400;
  int32_t t_auto = 0;
  Node* _hud = nullptr;
  glm::quat rotater_Hand{1.0f, 0.0f, 0.0f, 0.0f};
  int32_t t_ovr = 0;
  // The laser sight and the aim mark on the gun: shown only while the gun is drawn.
  std::vector<SceneObject*> Sight;
  // Sensor mode: a line in the view telling the player how to draw the gun, shown while it is
  // holstered (the gun hangs out of sight with the arm then).
  SceneObject* ArmHint = nullptr;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // ---- class-wide
  // The gun of the current game scene: the last one created.
  static inline SimpleGun* _localGun = nullptr;
  // The automatic mode runs; kept across scene loads like the gun's energy habits.
  static inline bool Automatic = false;

  // Lists the object with the current scene's gun (twice if it registers twice).
  static void Add(CrashObj* CO);

  // Drawn or holstered; drawing plays the activation sound.
  bool Active() const { return Act; }
  void Active(bool v);
  void StartAutomatic();
  void EndAutomatic();
  // The energy bonus: unlimited energy for a while.
  static void StartAutomatic_Mode();
  // The in-world energy read-out.
  void UpdateIND();
  // One shot at the current target.
  void Event();
  // The gun's grenades, made when it starts (or at its first shot).
  GranatePool& grenades();

  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  void makeRoomForTheScenesObjects();
  void rechargeEnergy();
  void countAutomaticMode();
  void showOutline();
  void followOculusButton();
  void showDrawnState();
  // Aims by the mode; false when the step ends there (sensor mode, holstered).
  bool aim(float& outlineGoal);
  void aimFromArm();
  void aimByTilt();
  void turnArmToward(const glm::vec3& point);
  void restArm();
  void selectTargetAndFire();
  CrashObj* nearestCapturedTarget();
  void lockOn();
  void shoot();
  void updateMark();
  void holster();
  bool canPayShot() const { return energy - removeEnergy >= 0.0f; }

  // Taken from the scene values at creation: the squared capture radius and the energy one
  // bar of the read-out stands for. The scene values themselves stay as the scene gave them.
  float taggetRadius2_ = 0.0f;
  float barStep_ = 1.0f;
  bool ovrButtonHeld_ = false;   // the Oculus button was held in the last physics step
  int drawnShown_ = -1;          // the drawn state the sight and hint show (-1: not yet shown)
  size_t shownBars_ = SIZE_MAX;  // bars the read-out shows now
  std::string barsText_;         // the read-out's text, its buffer kept from step to step
  GranatePool* grenades_ = nullptr;
};

}  // namespace orbek
