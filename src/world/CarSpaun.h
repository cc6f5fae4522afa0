#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SceneObject;
class CrashObj;

// The dressing of a city block (a stuff object): two lanes of cross traffic whose cars move in
// step with the player's own forward movement, the points where bonuses appear, and the
// destructible street objects restored to intact each time the stuff object is reused. A car's
// place along its lane follows from how far the player is from the lane, so the traffic
// arrives at the same phase whenever the stuff object comes back.
class CarSpaun : public Component {
 public:
  const char* typeName() const override { return "CarSpaun"; }
  static void reflect(TypeBuilder<CarSpaun>& t);

  std::vector<SceneObject*> RealCar_L;  // the lane toward +x
  std::vector<SceneObject*> RealCar_R;  // the lane toward -x; at least as many cars
  SceneObject* L_pointSpaun = nullptr;  // left end of the lanes (smaller x)
  SceneObject* R_pointSpaun = nullptr;  // right end
  float Length_way = 0.0f;              // state: the lanes' length
  SceneObject* Player = nullptr;
  glm::vec3 D_LR_spaun{0.0f};  // state: the wrap-around jump
  float K_Speed = 5.0f;        // cars' speed as a multiple of the player's forward movement
  std::vector<SceneObject*> bonuse_PointSpaune;  // bonus points, split in groups
  std::vector<SceneObject*> RealBonus;           // state: the bonuses handed over last
  std::vector<glm::vec3> Movered_R;              // state: each car's target
  std::vector<glm::vec3> Movered_L;              // state
  float smth = 10.0f;  // rate (per second) at which a car follows its target
  std::vector<CrashObj*> CrashStuff;

  // Restores the destructible objects and places the handed bonuses on the bonus points.
  void InistStuff(const std::vector<SceneObject*>& bonuses);
  // Switches the current bonuses off and returns them (kept here until the next hand-over).
  const std::vector<SceneObject*>& RebackBonuse();

  void onEnable() override;
  void onFrame() override;
  void onPhysicsStep() override;

 private:
  void setUpTraffic();
  float laneOffset(const SceneObject& laneEnd, float gap, size_t car) const;
};

}  // namespace orbek
