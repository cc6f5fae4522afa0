#include "world/WorldMoover.h"

#include <algorithm>

#include "hud/HUDCntrol.h"
#include "platform/core/Maths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "world/City_Block_Settings.h"
#include "world/FinalComplate.h"
#include "world/Pool.h"

namespace orbek {

namespace {
// Most city blocks one ride may place before the final one.
constexpr int32_t kMaxWorldSteps = 10'000;
// Most bonuses one block may be handed.
constexpr int32_t kMaxBonusesPerBlock = 1'000;
// The gain on the ride's velocity: above zero (or the ride never reaches its end) and finite.
constexpr float kMinAcceleration = 0.01f;
constexpr float kMaxAcceleration = 1000.0f;
// Speed values of the ride (per physics step) and its steps: finite, and far above the
// shipped ones.
constexpr float kMaxSpeedValue = 1000.0f;

// What the pace of the city reads before the first measurement of a run.
constexpr float kDefaultProgress = 0.08f;
// Squared reach of the nearest-block search: beyond it the block behind is the answer.
constexpr float kNearestBlockReachSqr = 1000.0f;
// Where along the second block the old first one is stripped and moved, in halves of a block.
constexpr float kReclaimAt = 0.5f;
constexpr float kPlaceAt = 0.25f;
}  // namespace

void WorldMoover::resetClassState() {
  localWM = nullptr;
  ToMower = glm::vec3(0.0f);
}

void WorldMoover::onCreate() {
  PlayerBase = &ChCo->object();
  localWM = this;
  if (!RealObj.empty())
    delta_X = RealObj.back()->LenghtBlock * 0.5f;
  freeStuff.assign(stuff.begin(), stuff.end());
  freeBonuses.assign(bonus.begin(), bonus.end());
  Y_const = PlayerBase->node().position().y;
  runLength = distanceToFinish();
}

// Where the finish line will stand once every placement is made, counted from the player's
// start: the road grows from the far end of the last block by every block of the ring in turn,
// one placement after another, then by the final block up to its finish line.
float WorldMoover::distanceToFinish() const {
  if (RealObj.empty())
    return 0.0f;
  const City_Block_Settings& last = *RealObj.back();
  float z = last.node().position().z + last.LenghtBlock * 0.5f;
  for (int32_t k = 0; k < WorldStepCount; ++k)
    z += RealObj[static_cast<size_t>(k) % RealObj.size()]->LenghtBlock;
  if (finalWourldObj != nullptr) {
    z += finalWourldObj->LenghtBlock * 0.5f;
    const Node& finalBlock = finalWourldObj->node();
    if (const auto* finish = finalWourldObj->object().getComponentInChildren<FinalComplate>(true))
      z += finish->node().position().z - finalBlock.position().z;
  }
  return z - PlayerBase->node().position().z;
}

void WorldMoover::onFrame() {
  ride();
  reclaimBehind();
  glm::vec3 police = policeObject->node().position();
  police.z = PlayerBase->node().position().z;
  policeObject->node().setPosition(police);
  if (placementDue()) {
    Create_WourldObj(WorldCount == WorldStepCount);
    ++WorldCount;
  }
}

// Forward at the current speed, steered sideways by the avatar, and pulled back to the start
// height with a time constant of 1 / Aceleration seconds.
void WorldMoover::ride() {
  const float dt = Time::deltaTime();
  val = math::lerp(val, needVal, smth * dt);
  worldMove.z = val * kStepsPerSecond;
  worldMove.y = Y_const - PlayerBase->node().position().y;
  ChCo->Move((worldMove + ToMower) * Aceleration * dt);
}

void WorldMoover::reclaimBehind() {
  if (RealObj.size() < 2 || !RealObj[0]->HaveStuff())
    return;
  const float ahead = RealObj[1]->node().position().z - PlayerBase->node().position().z;
  if (ahead - kReclaimAt * delta_X > 0.0f)
    return;
  if (const std::vector<SceneObject*>* bonuses = RealObj[0]->RebackBonuses())
    for (SceneObject* b : *bonuses)
      freeBonuses.push_back(b);
  if (SceneObject* returned = RealObj[0]->ReBackStuff())
    freeStuff.push_back(returned);
}

bool WorldMoover::placementDue() const {
  if (RealObj.size() < 2 || WorldCount > WorldStepCount)
    return false;
  const float ahead = RealObj[1]->node().position().z - PlayerBase->node().position().z;
  return ahead + kPlaceAt * delta_X <= 0.0f;
}

void WorldMoover::Create_WourldObj(bool isFinal) {
  City_Block_Settings& placed = isFinal ? *finalWourldObj : *RealObj[0];
  const float r = Random::range(-Max_delta_LR, Max_delta_LR);
  const float sideways = r > 0.0f ? r + MinSqrLR_dist : r - MinSqrLR_dist;
  const glm::vec3 target = RealObj.back()->node().position() +
                           glm::vec3(sideways, 0.0f, placed.LenghtBlock * 0.5f + delta_X);
  Pool::Instantiate(placed.object(), target);
  delta_X = placed.LenghtBlock * 0.5f;

  // The block that was farthest is dressed now; the new one at the next placement. With no
  // stuff left (the pools should hold one stuff object per block) it stays bare and keeps no
  // bonuses from the others.
  if (!freeStuff.empty()) {
    const size_t n = std::min(static_cast<size_t>(std::max(MaxBonuse, 0)), freeBonuses.size());
    std::vector<SceneObject*> bonuses(freeBonuses.begin(), freeBonuses.begin() + n);
    freeBonuses.erase(freeBonuses.begin(), freeBonuses.begin() + n);
    SceneObject* dressing = freeStuff.front();
    freeStuff.pop_front();
    RealObj.back()->InitStuff(*dressing, bonuses);
  }
  if (isFinal) {
    Pool::Destroy(RealObj[0]->object());
    placed.ShowStuff();
  }
  std::rotate(RealObj.begin(), RealObj.begin() + 1, RealObj.end());
  RealObj.back() = &placed;
}

SceneObject* WorldMoover::GetCurentCityBlock() {
  if (!localWM || localWM->RealObj.empty())
    return nullptr;
  const std::vector<City_Block_Settings*>& blocks = localWM->RealObj;
  const glm::vec3 player = localWM->PlayerBase->node().position();
  size_t best = 0;
  float bestSqr = kNearestBlockReachSqr;
  for (size_t i = 1; i < blocks.size(); ++i) {
    const glm::vec3 d = blocks[i]->node().position() - player;
    const float sqr = glm::dot(d, d);
    if (sqr < bestSqr) {
      best = i;
      bestSqr = sqr;
    }
  }
  return &blocks[best]->object();
}

void WorldMoover::onDestroy() {
  if (localWM == this)
    localWM = nullptr;
}

void WorldMoover::AddSpeed() {
  if (!localWM)
    return;
  WorldMoover& m = *localWM;
  m.needVal = m.needVal + m.summator < m.maxVal ? m.needVal + m.summator : m.maxVal;
}

// No lower clamp: the next physics step raises the target back to the floor.
void WorldMoover::RemoveSpeed(int k) {
  if (!localWM)
    return;
  WorldMoover& m = *localWM;
  if (m.needVal > m.minVal)
    m.needVal -= m.stoppedVal * static_cast<float>(k);
  else
    m.needVal = m.minVal;
}

void WorldMoover::ZeroSpeed() {
  if (!localWM)
    return;
  localWM->val = 0.0f;
  localWM->needVal = localWM->minVal;
}

void WorldMoover::MaxSpeed() {
  if (!localWM)
    return;
  localWM->needVal = localWM->maxVal;
  HUDCntrol::MAX_SPEED();
}

void WorldMoover::Stop() {
  if (localWM)
    localWM->setEnabled(false);
}

float WorldMoover::FullDist() {
  return localWM ? localWM->runLength : 0.0f;
}

float WorldMoover::MinVal() {
  return localWM ? localWM->minVal : kDefaultProgress;
}

float WorldMoover::RealVal() {
  return localWM != nullptr ? localWM->real_val : kDefaultProgress;
}

void WorldMoover::onPhysicsStep() {
  needVal = std::max(minVal, needVal - stoppedVal);
  measureProgress();
}

// A measurement, not a command: any forward movement of the capsule counts, backwards too.
void WorldMoover::measureProgress() {
  const float z = ChCo->node().position().z;
  real_val = z - old_Val;
  old_Val = z;
}

void WorldMoover::reflect(TypeBuilder<WorldMoover>& t) {
  t.field("finalWourldObj", &WorldMoover::finalWourldObj).required();
  t.field("RealObj", &WorldMoover::RealObj).required();
  t.field("Max_delta_LR", &WorldMoover::Max_delta_LR);
  t.field("MinSqrLR_dist", &WorldMoover::MinSqrLR_dist);
  t.field("minVal", &WorldMoover::minVal).range(0.0f, kMaxSpeedValue);
  t.field("maxVal", &WorldMoover::maxVal).range(0.0f, kMaxSpeedValue);
  t.field("summator", &WorldMoover::summator).range(0.0f, kMaxSpeedValue);
  t.field("stoppedVal", &WorldMoover::stoppedVal).range(0.0f, kMaxSpeedValue);
  t.field("smth", &WorldMoover::smth);
  t.field("needVal", &WorldMoover::needVal).range(0.0f, kMaxSpeedValue);
  t.field("val", &WorldMoover::val).range(0.0f, kMaxSpeedValue);
  t.field("WorldStepCount", &WorldMoover::WorldStepCount).range(0, kMaxWorldSteps);
  t.field("stuff", &WorldMoover::stuff).required();
  t.field("bonus", &WorldMoover::bonus).required();
  t.field("MaxBonuse", &WorldMoover::MaxBonuse).range(0, kMaxBonusesPerBlock);
  t.field("ChCo", &WorldMoover::ChCo).required();
  t.field("Aceleration", &WorldMoover::Aceleration).range(kMinAcceleration, kMaxAcceleration);
  t.field("policeObject", &WorldMoover::policeObject).required();
}

}  // namespace orbek
