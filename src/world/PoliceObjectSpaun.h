#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "world/WallSighting.h"

namespace orbek {

template <class T>
class TypeBuilder;
class PoliceHopterControl;

// A helicopter's place on the police carrier. The slot keeps itself in the middle of the
// street by casting two diagonal rays ahead at the buildings on either side (into the world
// only once the building a ray met can no longer be the one it meets: see WallSighting), and
// owns one helicopter: it spawns it, and once it has been shot down spawns it again after a
// random delay.
class PoliceObjectSpaun : public Component {
 public:
  // How far the centring rays look for the street's walls.
  static constexpr float kRayReach = 50.0f;

  const char* typeName() const override { return "PoliceObjectSpaun"; }
  static void reflect(TypeBuilder<PoliceObjectSpaun>& t);

  PoliceHopterControl* thisObject = nullptr;
  int32_t MinTimeResp = 500;   // shortest respawn delay, physics steps
  int32_t MaxTimeResp = 1000;  // longest respawn delay (excluded), physics steps
  int32_t TimeResp = 0;        // delay before the next spawn
  int32_t t = 0;               // steps counted while no helicopter flies
  bool Live = false;           // the helicopter is flying (or still a wreck in the street)
  glm::vec3 L_Ray{-1.0f, 0.0f, 1.0f};
  glm::vec3 R_Ray{1.0f, 0.0f, 1.0f};
  float smth = 0.05f;  // centring per physics step
  glm::vec3 L_max{0.0f};
  glm::vec3 R_max{0.0f};
  glm::vec3 NewPosition{0.0f};
  std::optional<RaycastHit> RayHit;

  // The helicopter was shot down.
  void Crash();
  // The centring rays cast into the physics world so far (a ray that still meets the wall it
  // met last is tested against that wall alone).
  uint64_t wallCasts() const { return wallCasts_; }

  void onStart() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  void centreInStreet();
  // Where the ray along `direction` meets a wall, or `previous` when it meets nothing.
  glm::vec3 sightWall(const glm::vec3& direction, WallSighting& sighting,
                      const glm::vec3& previous);
  void castToWall(const glm::vec3& origin, const glm::vec3& unit);
  void spawn();

  float startLocalZ_ = 0.0f;
  WallSighting leftWall_;
  WallSighting rightWall_;
  uint64_t wallCasts_ = 0;
};

}  // namespace orbek
