// The police carrier's helicopter slots in the game's own scene, headless: each keeps to the
// middle of the street as its two wall rays find it, casting them again only when the wall a
// ray met can no longer be the one it meets.
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "platform/core/Maths.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Node.h"
#include "world/City_Block_Settings.h"
#include "world/PoliceObjectSpaun.h"

namespace orbek {
namespace {

using testing::Launch;

// One physics step a frame, so that what a frame shows is what its one step did.
constexpr float kStep = 1.0f / 50.0f;
constexpr int kRideFrames = 1500;
// Bullet's ray test stops within a centimetre of a box.
constexpr float kSameWall = 0.02f;
// Steps after which the slot stands in the middle again (it closes 5 % of the way a step).
constexpr int kSettled = 100;

// What a ray cast now from the slot along one of its directions meets, when it is the face of
// a building along the street (not the end of one, seen through a gap).
std::optional<float> faceAlongTheStreet(Engine& engine, const PoliceObjectSpaun& slot,
                                        const glm::vec3& direction) {
  constexpr uint32_t kWalls = uint32_t{1} << City_Block_Settings::kBuildingsLayer;
  const std::optional<RaycastHit> hit =
      engine.system<PhysicsWorld>().raycast(slot.node().position(), math::normalize(direction),
                                            PoliceObjectSpaun::kRayReach, false, kWalls);
  if (!hit || std::abs(hit->normal.x) < 0.99f)
    return std::nullopt;
  return hit->point.x;
}

struct SlotWatch {
  PoliceObjectSpaun* slot = nullptr;
  std::array<std::optional<float>, 3> left, right;  // the last three frames, newest first
  std::array<int, 2> mismatchesInARow{0, 0};
  uint64_t casts = 0;
  int stillFrames = 0;  // frames in which both rays met the same faces as in the two before
  // The faces along the street last met (gaps between buildings aside), and the frames since
  // either moved: a new block.
  std::optional<float> seenLeft, seenRight;
  int sinceNewStreet = 0;
  int middlesMet = 0;  // middles stood in after the street's middle moved
  std::optional<float> lastMiddle;
};

// A face further than this from the one met before belongs to another block.
constexpr float kNewStreet = 0.05f;

bool moved(std::optional<float>& seen, const std::optional<float>& now) {
  if (!now || (seen && std::abs(*seen - *now) < kNewStreet))
    return false;
  seen = now;
  return true;
}

// Once the street has stayed the same for a while, the slot stands in its middle.
void settle(SlotWatch& w) {
  const bool movedLeft = moved(w.seenLeft, w.left[0]);
  const bool movedRight = moved(w.seenRight, w.right[0]);
  w.sinceNewStreet = movedLeft || movedRight ? 0 : w.sinceNewStreet + 1;
  if (w.sinceNewStreet != kSettled || !w.seenLeft || !w.seenRight)
    return;
  const float middle = (*w.seenLeft + *w.seenRight) * 0.5f;
  EXPECT_NEAR(w.slot->node().localPosition().x, middle, kSameWall);
  if (w.lastMiddle && std::abs(*w.lastMiddle - middle) > kNewStreet)
    ++w.middlesMet;
  w.lastMiddle = middle;
}

bool sameFace(const std::optional<float>& a, const std::optional<float>& b) {
  return a && b && std::abs(*a - *b) < kSameWall;
}

void shift(std::array<std::optional<float>, 3>& history, std::optional<float> now) {
  history[2] = history[1];
  history[1] = history[0];
  history[0] = now;
}

TEST(GamePoliceSlots, FollowTheStreetsMiddleAndCastOnlyWhenTheirWallCanHaveChanged) {
  Launch game;
  ASSERT_TRUE(game.load("Game"));
  Engine& engine = *game.engine;
  std::array<SlotWatch, 2> watches;
  watches[0].slot = &game.component<PoliceObjectSpaun>("Police/Slot0");
  watches[1].slot = &game.component<PoliceObjectSpaun>("Police/Slot1");
  uint64_t castsBefore = 0;
  for (int frame = 0; frame < kRideFrames; ++frame) {
    for (SlotWatch& w : watches)
      w.casts = w.slot->wallCasts();
    const uint64_t components = engine.componentListVersion();
    engine.advanceFrame(kStep);
    for (SlotWatch& w : watches) {
      SCOPED_TRACE(::testing::Message() << w.slot->object().name() << " frame " << frame);
      shift(w.left, faceAlongTheStreet(engine, *w.slot, w.slot->L_Ray));
      shift(w.right, faceAlongTheStreet(engine, *w.slot, w.slot->R_Ray));
      // The kept point is the face a ray cast now meets; it may lag by the step in which the
      // slot moved on to the next one.
      const std::array<std::pair<const std::optional<float>*, float>, 2> sides{
          std::pair{&w.left[0], w.slot->L_max.x}, std::pair{&w.right[0], w.slot->R_max.x}};
      for (int side = 0; side < 2; ++side) {
        const std::optional<float>& now = *sides[side].first;
        const bool mismatch = now && std::abs(*now - sides[side].second) > kSameWall;
        w.mismatchesInARow[side] = mismatch ? w.mismatchesInARow[side] + 1 : 0;
        EXPECT_LE(w.mismatchesInARow[side], 1) << "kept " << sides[side].second << ", met " << *now;
      }
      const bool still = sameFace(w.left[0], w.left[1]) && sameFace(w.left[1], w.left[2]) &&
                         sameFace(w.right[0], w.right[1]) && sameFace(w.right[1], w.right[2]);
      // A component made or freed anywhere (a grenade renewed, a bonus) makes the slot look
      // for its walls again: the one it kept might be gone.
      if (still && engine.componentListVersion() == components) {
        ++w.stillFrames;
        EXPECT_EQ(w.slot->wallCasts(), w.casts) << "cast while both rays met the same walls";
      }
      settle(w);
    }
  }
  for (const SlotWatch& w : watches) {
    SCOPED_TRACE(w.slot->object().name());
    castsBefore += w.slot->wallCasts();
    EXPECT_GT(w.stillFrames, kRideFrames / 2) << "the ride went past walls";
    EXPECT_GE(w.middlesMet, 2) << "the street's middle moved between blocks, the slot followed";
  }
  // Two rays a step each were cast before; most steps now cast none.
  EXPECT_LT(castsBefore, 2u * 2u * kRideFrames / 4u);
  RecordProperty("wall_casts", std::to_string(castsBefore));
}

}  // namespace
}  // namespace orbek
