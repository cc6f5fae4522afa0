#include "player/GranatePool.h"

#include <gtest/gtest.h>

#include "GunRig.h"
#include "player/GranateControl.h"

namespace orbek {
namespace {

constexpr glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};
// Long enough, in frames of 0.05 s, for a blast's lifetime of two seconds to be over.
constexpr int kFramesPastTheEffects = 50;

// The game's grenade template in a pool of its own, fired by hand at helicopters: a grenade
// made just short of a helicopter attaches in its first step and goes off in its second.
struct PooledShot : GunRig {
  explicit PooledShot(int grenades) : GunRig(Mode::Sensor, Platform::CardBoard) {
    start();
    pool = engine.createObject("Pool").addComponent<GranatePool>();
    pool->fill("Granate", grenades);
  }
  CrashObj& copter(const std::string& name, float x) {
    return addTarget(name, {x, 8.0f, 30.0f}, true);
  }
  GranateControl& fire(CrashObj& target) {
    GranateControl& grenade =
        pool->take(target.node().position() - glm::vec3(0.0f, 0.0f, 0.2f), kNoTurn);
    grenade.ToMove = &target.node();
    grenade.ExplosiveObj = &target;
    grenade.Player = &gun->node();
    return grenade;
  }
  void fireAndLetGoOff(CrashObj& target) {
    fire(target);
    steps(2);
  }
  void framesPastTheEffects() {
    for (int frame = 0; frame < kFramesPastTheEffects; ++frame)
      engine.advanceFrame(0.05f);
  }
  GranatePool* pool = nullptr;
};

TEST(GranatePoolTest, ItsGrenadesWaitSwitchedOffUntilFired) {
  PooledShot shot(2);
  EXPECT_EQ(shot.pool->size(), 2u);
  EXPECT_EQ(shot.pool->readyCount(), 2u);
  EXPECT_EQ(shot.grenade(), nullptr);
}

TEST(GranatePoolTest, AGrenadeThatWentOffIsSwitchedOffAndItsEffectsStayInTheWorldForTheirTime) {
  PooledShot shot(1);
  CrashObj& copter = shot.copter("Copter", 0.0f);
  GranateControl& grenade = shot.fire(copter);
  shot.steps(2);
  EXPECT_EQ(shot.hud->Score, 1000);
  EXPECT_EQ(shot.grenade(), nullptr);
  EXPECT_EQ(grenade.node().parent(), nullptr);  // not carried along by the wreck
  SceneObject* blast = shot.engine.findObject("Blast");
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->node().parent(), nullptr);
  EXPECT_GT(blast->getComponent<ParticleEmitter>()->particleCount(), 0u);
  EXPECT_EQ(shot.pool->readyCount(), 0u);  // not before its effects are back

  shot.framesPastTheEffects();
  EXPECT_EQ(shot.engine.findObject("Blast"), nullptr);
  EXPECT_EQ(shot.engine.findObject("Trail"), nullptr);
  EXPECT_EQ(grenade.Blast->node().parent(), &grenade.node());
  EXPECT_EQ(grenade.Trail->node().parent(), &grenade.node());
  EXPECT_EQ(shot.pool->readyCount(), 1u);
}

// The second shot gets the first one's grenade back, as a fresh copy of the template would
// be: nothing of its last flight is left on it.
TEST(GranatePoolTest, AReusedGrenadeCarriesNothingFromItsLastFlight) {
  PooledShot shot(1);
  CrashObj& first = shot.copter("First", -4.0f);
  CrashObj& second = shot.copter("Second", 4.0f);
  GranateControl& used = shot.fire(first);
  shot.steps(2);
  shot.framesPastTheEffects();
  const size_t objects = shot.engine.objectCount();
  Component* madeMeanwhile = shot.engine.createObject("Later").addComponent<Component>();

  const glm::vec3 from{1.0f, 2.0f, 3.0f};
  GranateControl& again = shot.pool->take(from, kNoTurn);
  EXPECT_EQ(&again, &used);
  EXPECT_EQ(shot.engine.objectCount(), objects + 1);  // only the object made meanwhile
  EXPECT_TRUE(again.Move);
  EXPECT_EQ(again.ToMove, nullptr);
  EXPECT_EQ(again.ExplosiveObj, nullptr);
  EXPECT_EQ(again.Player, nullptr);
  EXPECT_EQ(again.node().parent(), nullptr);
  EXPECT_EQ(again.node().position(), from);
  EXPECT_EQ(again.node().localScale(), glm::vec3(1.0f));
  for (ParticleEmitter* effect : {again.Trail, again.Blast}) {
    EXPECT_EQ(effect->node().parent(), &again.node());
    EXPECT_EQ(effect->node().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(effect->particleCount(), 0u);
  }
  EXPECT_TRUE(again.Trail->isPlaying());   // its trail plays from its enable hook
  EXPECT_FALSE(again.Blast->isPlaying());  // its blast only bursts when it goes off
  EXPECT_EQ(shot.grenade(), &again.object());
  // Renewed: it runs after what was made before it, and starts again before its first step.
  EXPECT_GT(again.creationSerial(), madeMeanwhile->creationSerial());
  EXPECT_FALSE(again.started());

  again.ToMove = &second.node();
  again.ExplosiveObj = &second;
  again.Player = &shot.gun->node();
  shot.steps(1);
  EXPECT_NEAR(glm::distance(again.node().position(), from), again.speedForce, 1e-5f);
  shot.steps(200);
  EXPECT_EQ(shot.hud->Score, 2000);
  EXPECT_TRUE(second.Used());
}

TEST(GranatePoolTest, WhileEveryGrenadeIsOutAnotherIsMadeAndKept) {
  PooledShot shot(1);
  CrashObj& first = shot.copter("First", -4.0f);
  CrashObj& second = shot.copter("Second", 4.0f);
  GranateControl& out = shot.fire(first);
  shot.steps(2);  // gone off, its effects still in the world
  GranateControl& made = shot.fire(second);
  EXPECT_NE(&made, &out);
  EXPECT_EQ(shot.pool->size(), 2u);
  shot.steps(2);
  shot.framesPastTheEffects();
  EXPECT_EQ(shot.pool->readyCount(), 2u);
}

TEST(GranatePoolTest, AGrenadeDestroyedWithItsTargetLeavesThePool) {
  PooledShot shot(1);
  CrashObj& bin = shot.addTarget("Bin", {0.0f, 1.0f, 10.0f});
  GranateControl& grenade = shot.pool->take({0.3f, 1.0f, 10.2f}, kNoTurn);
  grenade.ToMove = &bin.node();
  grenade.ExplosiveObj = &bin;
  grenade.Player = &shot.gun->node();
  shot.steps(1);
  ASSERT_EQ(grenade.node().parent(), &bin.node());
  shot.engine.destroy(bin.object());
  EXPECT_EQ(shot.pool->size(), 0u);
}

// The gun's own pool: after its start a shot makes no object.
TEST(GranatePoolTest, TheGunFiresFromItsPool) {
  PooledShot shot(0);
  CrashObj& first = shot.copter("First", -4.0f);
  CrashObj& second = shot.copter("Second", 4.0f);
  GranatePool& pool = shot.gun->grenades();
  EXPECT_GT(pool.size(), 0u);
  const size_t made = pool.size();
  const size_t objects = shot.engine.objectCount();
  for (CrashObj* target : {&first, &second}) {
    shot.gun->DO = target;
    shot.gun->Event();
    EXPECT_NE(shot.grenade(), nullptr);
    shot.steps(2);
    shot.framesPastTheEffects();
  }
  EXPECT_EQ(shot.hud->Score, 2000);
  EXPECT_EQ(pool.size(), made);
  EXPECT_EQ(shot.engine.objectCount(), objects);
}

}  // namespace
}  // namespace orbek
