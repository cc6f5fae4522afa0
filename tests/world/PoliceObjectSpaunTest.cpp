#include "world/PoliceObjectSpaun.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LensFlare.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "player/CrashObj.h"
#include "world/City_Block_Settings.h"
#include "world/PoliceHopterControl.h"

namespace orbek {
namespace {

// A slot on the police carrier with its helicopter, in a street whose walls the test puts up.
struct SlotScene {
  SlotScene() {
    engine.createObject("Hips");
    carrier = &engine.createObject("Police");
    SceneObject& unit = engine.createObject("Hopter");
    unit.setActive(false);
    hopter = unit.addComponent<PoliceHopterControl>();
    SceneObject& body = part(unit, "Boby");
    body.addComponent<BoxCollider>();
    hopter->CrashControl = body.addComponent<CrashObj>();
    hopter->Boby = &body;
    hopter->Gun = &part(unit, "Gun");
    hopter->FireGun = part(unit, "Muzzle").addComponent<ParticleEmitter>();
    hopter->indicator = part(unit, "Indicator").addComponent<SpriteRenderer>();
    hopter->Laser = part(unit, "Laser").addComponent<LensFlare>();
    hopter->Source = part(unit, "Speaker").addComponent<AudioSource>();
    slotObject = &part(*carrier, "Slot");
    slotObject->node().setLocalPosition({0.0f, 8.0f, 15.0f});
    slotObject->setActive(false);
    slot = slotObject->addComponent<PoliceObjectSpaun>();
    slot->thisObject = hopter;
  }
  SceneObject& part(SceneObject& parent, const char* name) {
    SceneObject& o = engine.createObject(name);
    o.node().setParent(&parent.node(), false);
    return o;
  }
  // A building front along the street, its inner face at x = `face`.
  SceneObject& wall(float face) {
    SceneObject& w = engine.createObject("Wall");
    w.node().setPosition(wallCentre(face));
    w.addComponent<BoxCollider>()->setSize({2.0f * kHalfThickness, 40.0f, 100.0f});
    w.setLayer(City_Block_Settings::kBuildingsLayer);
    return w;
  }
  static glm::vec3 wallCentre(float face) {
    return {face + (face < 0.0f ? -kHalfThickness : kHalfThickness), 10.0f, 40.0f};
  }
  static constexpr float kHalfThickness = 1.0f;
  // Something in the street across the left ray's way, on `layer`: a car, a bonus, the player.
  void inTheWay(int layer) {
    SceneObject& thing = engine.createObject("InTheWay");
    thing.node().setPosition({-2.0f, 8.0f, 17.0f});
    thing.addComponent<BoxCollider>()->setSize({1.0f, 1.0f, 1.0f});
    thing.setLayer(layer);
  }
  void start() {
    slotObject->setActive(true);
    engine.advanceFrame(0.0f);
  }
  void shootDown() { hopter->CrashControl->ActivateExplosive(); }
  // Physics steps until the slot's helicopter flies again; `limit` + 1 if it does not.
  int stepsToSpawn(int limit) {
    for (int step = 1; step <= limit; ++step) {
      engine.runPhysicsSteps(1);
      if (slot->Live)
        return step;
    }
    return limit + 1;
  }

  Engine engine;
  SceneObject* carrier = nullptr;
  SceneObject* slotObject = nullptr;
  PoliceHopterControl* hopter = nullptr;
  PoliceObjectSpaun* slot = nullptr;
};

TEST(PoliceObjectSpaunTest, TheSlotCentresItselfBetweenWhatItsRaysHit) {
  struct Case {
    std::optional<float> left, right;
    float centre;
    std::optional<int> inTheWay;  // the layer of something across the left ray, if any
  } cases[] = {
      {-5.0f, 9.0f, 2.0f, std::nullopt},
      {-6.0f, 6.0f, 0.0f, std::nullopt},
      // a ray that never hits keeps its point at the origin
      {-5.0f, std::nullopt, -2.5f, std::nullopt},
      {std::nullopt, std::nullopt, 0.0f, std::nullopt},
      {-6.0f, 6.0f, 0.0f, 0},  // a car or a bonus in the way is not a wall
      {-6.0f, 6.0f, 0.0f, 3},
      {std::nullopt, 6.0f, 3.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.centre << " in the way " << c.inTheWay.value_or(-1));
    SlotScene scene;
    if (c.left)
      scene.wall(*c.left);
    if (c.right)
      scene.wall(*c.right);
    if (c.inTheWay)
      scene.inTheWay(*c.inTheWay);
    scene.start();
    scene.engine.runPhysicsSteps(1);
    const Node& node = scene.slotObject->node();
    EXPECT_NEAR(scene.slot->L_max.x, c.left.value_or(0.0f), 1e-3f);
    EXPECT_NEAR(scene.slot->R_max.x, c.right.value_or(0.0f), 1e-3f);
    EXPECT_NEAR(node.localPosition().x, c.centre * 0.05f, 1e-3f);
    scene.engine.runPhysicsSteps(300);
    EXPECT_NEAR(node.localPosition().x, c.centre, 1e-2f);
    EXPECT_FLOAT_EQ(node.localPosition().y, 8.0f);
    EXPECT_FLOAT_EQ(node.localPosition().z, 15.0f);
  }
}

TEST(PoliceObjectSpaunTest, TheFirstHelicopterComesOnTheFirstStep) {
  SlotScene scene;
  scene.start();
  EXPECT_FALSE(scene.hopter->object().activeSelf());
  scene.engine.runPhysicsSteps(1);
  EXPECT_TRUE(scene.slot->Live);
  EXPECT_TRUE(scene.hopter->object().activeSelf());
  EXPECT_EQ(scene.hopter->node().parent(), &scene.slotObject->node());
  EXPECT_EQ(scene.hopter->node().position(), scene.slotObject->node().position());
  EXPECT_GE(scene.slot->TimeResp, 500);
  EXPECT_LT(scene.slot->TimeResp, 1000);
  EXPECT_EQ(scene.slot->t, 0);
}

TEST(PoliceObjectSpaunTest, AShotDownHelicopterIsRespawnedAfterTheDrawnDelay) {
  struct Case {
    int32_t minDelay, maxDelay, expectedStep;
  } cases[] = {
      {500, 501, 501},  // a delay drawn as 500 spawns on the 501st step after the crash
      {0, 1, 1},
      {40, 41, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minDelay);
    SlotScene scene;
    scene.slot->MinTimeResp = c.minDelay;
    scene.slot->MaxTimeResp = c.maxDelay;
    scene.start();
    scene.engine.runPhysicsSteps(1);
    ASSERT_TRUE(scene.slot->Live);
    ASSERT_EQ(scene.slot->TimeResp, c.minDelay);
    scene.engine.runPhysicsSteps(10);
    scene.shootDown();
    EXPECT_FALSE(scene.slot->Live);
    EXPECT_EQ(scene.hopter->node().parent(), nullptr);  // the wreck left the slot
    EXPECT_EQ(scene.stepsToSpawn(2000), c.expectedStep);
    EXPECT_TRUE(scene.hopter->Active);
    EXPECT_TRUE(scene.hopter->CanFire);
    EXPECT_EQ(scene.hopter->node().parent(), &scene.slotObject->node());
  }
}

TEST(PoliceObjectSpaunTest, WhileTheRaysMeetTheSameWallsNoneIsCastAgain) {
  SlotScene scene;
  scene.wall(-5.0f);
  scene.wall(9.0f);
  scene.start();
  scene.engine.runPhysicsSteps(1);
  EXPECT_EQ(scene.slot->wallCasts(), 2u);
  scene.engine.runPhysicsSteps(100);  // the slot moves over to the middle meanwhile
  EXPECT_EQ(scene.slot->wallCasts(), 2u);
  EXPECT_NEAR(scene.slotObject->node().localPosition().x, 2.0f, 0.02f);
}

TEST(PoliceObjectSpaunTest, AWallMovedSwitchedOffOrFreedIsLookedForAgain) {
  struct Case {
    const char* change;
    float leftAfter;  // where the left ray meets a wall afterwards (the old point when nothing)
  } cases[] = {
      {"moved", -7.0f},        {"switched off", -5.0f}, {"freed", -5.0f},
      {"collider off", -5.0f}, {"other layer", -5.0f},  {"passed", -5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    SlotScene scene;
    SceneObject& left = scene.wall(-5.0f);
    scene.wall(9.0f);
    scene.start();
    scene.engine.runPhysicsSteps(2);
    ASSERT_EQ(scene.slot->wallCasts(), 2u);
    const std::string change = c.change;
    if (change == "moved")
      left.node().setPosition(SlotScene::wallCentre(-7.0f));
    else if (change == "switched off")
      left.setActive(false);
    else if (change == "freed")
      scene.engine.destroy(left);
    else if (change == "collider off")
      left.getComponent<BoxCollider>()->setEnabled(false);
    else if (change == "other layer")
      left.setLayer(0);
    else  // the slot rides on past the walls' end (z = 90), where the rays meet nothing
      scene.slotObject->node().setLocalPosition({0.0f, 8.0f, 95.0f});
    scene.engine.runPhysicsSteps(1);
    EXPECT_GE(scene.slot->wallCasts(), 3u);
    EXPECT_NEAR(scene.slot->L_max.x, c.leftAfter, 1e-3f);
  }
}

}  // namespace
}  // namespace orbek
