#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class CharacterController;
class City_Block_Settings;
class SceneObject;

// The world mover of the game scene: it rides the player's character capsule forward through
// the city and keeps the ride endless-looking by lifting the block left behind to the far end
// of the road, dressed with a pooled stuff object and bonuses, until the final block comes.
// It owns the run's speed model, which other parts push up, down or to the floor, and it
// measures each physics step how far the capsule really moved forward, which paces the cross
// traffic, the ground police and the escape gauge. One per game scene, reached through the
// class-wide operations.
class WorldMoover : public Component {
 public:
  // Physics steps a second the speed values are given in.
  static constexpr float kStepsPerSecond = 50.0f;

  const char* typeName() const override { return "WorldMoover"; }
  static void reflect(TypeBuilder<WorldMoover>& t);

  SceneObject* PlayerBase = nullptr;  // state: the capsule's object
  City_Block_Settings* finalWourldObj = nullptr;
  std::vector<City_Block_Settings*> RealObj;  // the blocks in play, nearest first
  float Max_delta_LR = 1.0f;                  // largest random part of a block's sideways step
  float MinSqrLR_dist = 1.0f;  // fixed part of a block's sideways step (a plain distance)
  glm::vec3 worldMove{0.0f};   // state: the capsule's velocity before scaling
  float minVal = 0.08f;        // floor of the speed value
  float maxVal = 0.15f;        // ceiling of the speed value
  float summator = 0.03f;      // step of AddSpeed
  float stoppedVal = 0.0001f;  // decay of the target per physics step; unit of RemoveSpeed

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  static inline WorldMoover* localWM = nullptr;
  float smth = 0.002f;  // rate (per second) at which the speed follows its target
  float needVal = 0.08f;
  float val = 0.08f;
  // The capsule's forward speed the speed value gives, world units a second.
  float forwardSpeed() const { return val * kStepsPerSecond * Aceleration; }
  float old_Val = 0.0f;         // state: the capsule's z at the previous physics step
  float real_val = 0.08f;       // state: the capsule's forward movement in the last physics step
  float delta_X = 0.0f;         // state: half the length of the block placed last
  int32_t WorldStepCount = 10;  // placements before the final one
  int32_t WorldCount = 0;       // state: placements done
  std::vector<SceneObject*> stuff;       // the pool of stuff objects
  std::vector<SceneObject*> bonus;       // the pool of bonuses
  std::deque<SceneObject*> freeStuff;    // state
  std::deque<SceneObject*> freeBonuses;  // state
  int32_t MaxBonuse = 2;                 // most bonuses handed to one block
  // Steering velocity the avatar writes every frame.
  static inline glm::vec3 ToMower{0.0f};
  CharacterController* ChCo = nullptr;
  float Aceleration = 2.0f;             // gain on the whole velocity
  SceneObject* policeObject = nullptr;  // carrier of the police units, kept level with the player
  float Y_const = 0.0f;                 // state: the capsule's height at creation
  float runLength = 0.0f;  // state: from the player's start to the finish line, at creation

  // ---- the speed model (on the registered mover; nothing happens without one)
  static void AddSpeed();
  static void RemoveSpeed(int k);
  static void ZeroSpeed();
  static void MaxSpeed();
  // Switches the mover off for the rest of the scene: nothing moves or is measured any more.
  static void Stop();
  // The length of the whole run, from the player's start to the finish line: the gauges'
  // maximum, full as the player crosses the line.
  static float FullDist();
  static float MinVal();
  // Forward movement of the last physics step; the default before any mover has measured.
  static float RealVal();

  // The block nearest to the player (the one behind only when no other is within reach).
  static SceneObject* GetCurentCityBlock();
  // Places the block left behind (or the final block) at the far end of the road and dresses
  // the block that was farthest until now.
  void Create_WourldObj(bool isFinal);

  void onCreate() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  void measureProgress();
  void ride();
  void reclaimBehind();
  bool placementDue() const;
  float distanceToFinish() const;
};

}  // namespace orbek
