/*
 * Traffic cars start at a phase set by the player's z, chase moving targets and wrap at the lane
 * ends, while bonuses are put on points and taken back. Activating a stuff object places its cars;
 * the tests then compare car nodes with the targets in Movered_L and Movered_R, some after
 * stepping the engine. The standing-still test uses the whole city rig, because it needs a world
 * mover whose pace can be held at 0.
 */
#include "world/CarSpaun.h"

#include <cmath>

#include <gtest/gtest.h>

#include "CityRig.h"
#include "platform/core/Random.h"

namespace orbek {
namespace {

// One stuff object on its own, with the player standing where each case puts it. Without a
// world mover the pace is the default 0.08 a physics step.
class CarSpaunTest : public ::testing::Test {
 protected:
  CarSpaunTest() { player = &engine.createObject("Player"); }
  // The counter gives every stuff object its own name, since looping tests build many of them in
  // one engine.
  CarSpaun& stuff(int cars = 2, int points = 4) {
    return buildStuff(engine, *player, "Stuff" + std::to_string(made++), cars, points);
  }
  // Bonuses start inactive, so finding one active later shows that InistStuff switched it on. The
  // local vector hides the counter member of the same name.
  std::vector<SceneObject*> bonuses(int n) {
    std::vector<SceneObject*> made;
    for (int i = 0; i < n; ++i) {
      made.push_back(&engine.createObject("Bonus" + std::to_string(i)));
      made.back()->setActive(false);
    }
    return made;
  }
  // The bonus point a placed bonus stands on.
  int pointOf(const CarSpaun& s, const SceneObject& bonus) {
    // Exact comparison works only while a bonus takes its point's position unchanged. No match
    // gives -1, which fails the lower bound of any group.
    for (size_t i = 0; i < s.bonuse_PointSpaune.size(); ++i)
      if (s.bonuse_PointSpaune[i]->node().position() == bonus.node().position())
        return static_cast<int>(i);
    return -1;
  }
  Engine engine;
  SceneObject* player = nullptr;
  int made = 0;
};

TEST_F(CarSpaunTest, TheTrafficArrivesAtThePhaseSetByThePlayersDistance) {
  struct Case {
    float playerZ;
  } cases[] = {{0.0f}, {-7.3f}, {12.0f}, {250.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerZ);
    player->node().setPosition({0.0f, 0.0f, c.playerZ});
    CarSpaun& s = stuff(3);
    s.object().setActive(true);
    EXPECT_FLOAT_EQ(s.Length_way, 20.0f);
    EXPECT_EQ(s.D_LR_spaun, glm::vec3(20.0f, 0.0f, 0.0f));
    const float gap = 20.0f / 3.0f;
    for (size_t i = 0; i < 3; ++i) {
      const float fi = static_cast<float>(i);
      // std::fmod keeps the sign of its first argument, so offsets can be negative. With playerZ
      // -7.3 and i 0, 5 x -7.3 = -36.5 leaves b = -16.5; the right lane has -51.5, so h = -11.5
      // and the car stands at x = 11.5.
      const float b = std::fmod(5.0f * (c.playerZ - 0.0f - gap * fi), 20.0f);
      const float h = std::fmod(5.0f * (c.playerZ - 3.0f - gap * fi), 20.0f);
      EXPECT_NEAR(s.RealCar_L[i]->node().position().x, b, 1e-4f);
      EXPECT_NEAR(s.RealCar_R[i]->node().position().x, -h, 1e-4f);
      EXPECT_EQ(s.Movered_L[i], s.RealCar_L[i]->node().position());
      EXPECT_EQ(s.Movered_R[i], s.RealCar_R[i]->node().position());
      EXPECT_FLOAT_EQ(s.RealCar_L[i]->node().position().y, 0.5f);  // y and z kept
      EXPECT_FLOAT_EQ(s.RealCar_R[i]->node().position().z, 1.5f);
    }
  }
}

TEST_F(CarSpaunTest, ACarAtTheLaneEndJumpsBackExactlyOneLaneLengthWithItsTarget) {
  CarSpaun& s = stuff(1);
  s.object().setActive(true);
  // The lane is 20 long, so its ends lie at 10 and -10: both targets start beyond them and both
  // cars short of them.
  s.Movered_L[0] = {10.5f, 0.5f, -1.5f};
  s.Movered_R[0] = {-10.25f, 0.5f, 1.5f};
  s.RealCar_L[0]->node().setPosition({9.0f, 0.5f, -1.5f});
  s.RealCar_R[0]->node().setPosition({-9.0f, 0.5f, 1.5f});
  const float dt = 0.02f;
  engine.advanceFrame(dt);
  const float follow = s.smth * dt;
  // The frame's physics step moved the targets by 5 x 0.08 first.
  const float targetL = 10.5f + 0.4f, targetR = -10.25f - 0.4f;
  // The left target goes from 10.9 to -9.9 and the right one from -10.65 to 9.35. Each car shifts
  // by the same 20, which keeps its remaining distance to the target.
  EXPECT_NEAR(s.Movered_L[0].x, targetL - 20.0f, 1e-5f);
  EXPECT_NEAR(s.RealCar_L[0]->node().position().x, 9.0f + (targetL - 9.0f) * follow - 20.0f, 1e-4f);
  EXPECT_NEAR(s.Movered_R[0].x, targetR + 20.0f, 1e-5f);
  EXPECT_NEAR(s.RealCar_R[0]->node().position().x, -9.0f + (targetR + 9.0f) * follow + 20.0f,
              1e-4f);
}

TEST_F(CarSpaunTest, ThePlayerStandingStillLeavesTheTrafficSettledOnItsTargets) {
  CityRig city(engine, {});
  CarSpaun& s = *city.stuffs[0];
  s.object().setActive(true);
  // The mover rides the capsule; hold it in place so that the measured pace is 0.
  city.mover->setEnabled(false);
  engine.runPhysicsSteps(2);
  // Zeroed after the steps, with the mover already disabled, so that nothing measures a new pace
  // over it. The targets are copied only then, once they should stay put.
  city.mover->real_val = 0.0f;
  const std::vector<glm::vec3> targets = s.Movered_L;
  // Moves the car off its place so that the frames below must bring it back to a resting target.
  s.RealCar_L[0]->node().translate({-1.0f, 0.0f, 0.0f});
  for (int i = 0; i < 200; ++i)
    engine.advanceFrame(0.02f);
  EXPECT_EQ(s.Movered_L, targets);
  EXPECT_NEAR(glm::distance(s.RealCar_L[0]->node().position(), targets[0]), 0.0f, 1e-4f);
}

TEST_F(CarSpaunTest, BonusesLandInTheirOwnGroupOfPoints) {
  struct Case {
    int points, bonuses;
    // Six points for two bonuses make groups of three, 0 to 2 and 3 to 5. Two points for three
    // bonuses divide to zero in whole numbers, and point 0 serves them all.
    std::vector<std::pair<int, int>> groups;  // [first, last] point of each bonus
  } cases[] = {
      {6, 2, {{0, 2}, {3, 5}}},
      {2, 3, {{0, 0}, {0, 0}, {0, 0}}},  // fewer points than bonuses: all on the first
      {4, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " points, " << c.bonuses << " bonuses");
    // The point within a group is picked at random, so a single seed could land inside by luck;
    // twenty fixed seeds keep the runs repeatable.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      Random::setSeed(seed);
      CarSpaun& s = stuff(1, c.points);
      s.object().setActive(true);
      const std::vector<SceneObject*> handed = bonuses(c.bonuses);
      s.InistStuff(handed);
      EXPECT_EQ(s.RealBonus, handed);
      for (size_t i = 0; i < handed.size(); ++i) {
        EXPECT_TRUE(handed[i]->activeSelf());
        const int at = pointOf(s, *handed[i]);
        EXPECT_GE(at, c.groups[i].first);
        EXPECT_LE(at, c.groups[i].second);
      }
    }
  }
}

TEST_F(CarSpaunTest, TakingTheBonusesBackSwitchesThemOffInOrder) {
  CarSpaun& s = stuff();
  s.object().setActive(true);
  const std::vector<SceneObject*> handed = bonuses(2);
  s.InistStuff(handed);
  EXPECT_EQ(s.RebackBonuse(), handed);
  for (SceneObject* b : handed)
    EXPECT_FALSE(b->activeSelf());
}

}  // namespace
}  // namespace orbek
