#include "world/CarSpaun.h"

#include <cmath>

#include "platform/core/Maths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/CrashObj.h"
#include "world/Pool.h"
#include "world/WorldMoover.h"

namespace orbek {

namespace {
const glm::vec3 kLeftToRight{1.0f, 0.0f, 0.0f};
}  // namespace

// Each time the stuff object comes into play.
void CarSpaun::onEnable() {
  setUpTraffic();
}

// The remainder keeps the dividend's sign, so a car lies within one lane length of the middle.
float CarSpaun::laneOffset(const SceneObject& laneEnd, float gap, size_t car) const {
  const float distance =
      Player->node().position().z - laneEnd.node().position().z - gap * static_cast<float>(car);
  return std::fmod(K_Speed * distance, Length_way);
}

void CarSpaun::setUpTraffic() {
  const glm::vec3 left = L_pointSpaun->node().position();
  const glm::vec3 right = R_pointSpaun->node().position();
  Length_way = std::abs(left.x - right.x);
  D_LR_spaun = {Length_way, 0.0f, 0.0f};
  Movered_L.assign(RealCar_L.size(), glm::vec3(0.0f));
  Movered_R.assign(RealCar_R.size(), glm::vec3(0.0f));
  const float mid = (left.x + right.x) * 0.5f;
  const float gap = Length_way / static_cast<float>(RealCar_L.size());
  for (size_t i = 0; i < RealCar_L.size(); ++i) {
    auto placeAtMiddle = [mid](SceneObject& car) {
      glm::vec3 p = car.node().position();
      p.x = mid;
      car.node().setPosition(p);
    };
    Node& l = RealCar_L[i]->node();
    placeAtMiddle(*RealCar_L[i]);
    l.translate(kLeftToRight * laneOffset(*L_pointSpaun, gap, i));
    Movered_L[i] = l.position();
    Node& r = RealCar_R[i]->node();
    placeAtMiddle(*RealCar_R[i]);
    r.translate(-kLeftToRight * laneOffset(*R_pointSpaun, gap, i));
    Movered_R[i] = r.position();
  }
}

// The targets advance with the player: when the player stands still, so does the traffic.
void CarSpaun::onPhysicsStep() {
  const glm::vec3 step = kLeftToRight * (K_Speed * WorldMoover::RealVal());
  for (size_t i = 0; i < RealCar_L.size(); ++i) {
    Movered_L[i] += step;
    Movered_R[i] -= step;
  }
}

// A car reaching its lane's end jumps back one lane length together with its target, so the
// jump is not smoothed.
void CarSpaun::onFrame() {
  const float follow = smth * Time::deltaTime();
  const float rightEnd = R_pointSpaun->node().position().x;
  const float leftEnd = L_pointSpaun->node().position().x;
  for (size_t i = 0; i < RealCar_L.size(); ++i) {
    Node& l = RealCar_L[i]->node();
    Node& r = RealCar_R[i]->node();
    l.setPosition(math::lerp(l.position(), Movered_L[i], follow));
    r.setPosition(math::lerp(r.position(), Movered_R[i], follow));
    if (Movered_L[i].x >= rightEnd) {
      l.setPosition(l.position() - D_LR_spaun);
      Movered_L[i] -= D_LR_spaun;
    }
    if (Movered_R[i].x <= leftEnd) {
      r.setPosition(r.position() + D_LR_spaun);
      Movered_R[i] += D_LR_spaun;
    }
  }
}

// The points split into consecutive groups, one per bonus, so two bonuses never share a point
// (unless there are fewer points than bonuses: then all take the first).
void CarSpaun::InistStuff(const std::vector<SceneObject*>& bonuses) {
  for (CrashObj* crash : CrashStuff)
    crash->Reset();
  RealBonus = bonuses;
  if (bonuses.empty())
    return;
  const int per = static_cast<int>(bonuse_PointSpaune.size() / bonuses.size());
  for (size_t i = 0; i < bonuses.size(); ++i) {
    const int first = per * static_cast<int>(i);
    const int index = per == 0 ? 0 : Random::range(first, first + per);
    Pool::Instantiate(*bonuses[i],
                      bonuse_PointSpaune[static_cast<size_t>(index)]->node().position());
  }
}

const std::vector<SceneObject*>& CarSpaun::RebackBonuse() {
  for (SceneObject* b : RealBonus)
    Pool::Destroy(*b);
  return RealBonus;
}

void CarSpaun::reflect(TypeBuilder<CarSpaun>& t) {
  t.field("RealCar_L", &CarSpaun::RealCar_L).required();
  t.field("RealCar_R", &CarSpaun::RealCar_R).required();
  t.field("L_pointSpaun", &CarSpaun::L_pointSpaun).required();
  t.field("R_pointSpaun", &CarSpaun::R_pointSpaun).required();
  t.field("Player", &CarSpaun::Player).required();
  t.field("K_Speed", &CarSpaun::K_Speed);
  t.field("bonuse_PointSpaune", &CarSpaun::bonuse_PointSpaune).required();
  t.field("smth", &CarSpaun::smth);
  t.field("CrashStuff", &CarSpaun::CrashStuff).required();
}

}  // namespace orbek
