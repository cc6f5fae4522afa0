// The police of a game scene, from the game's own templates: the patrol car chasing the
// player and a helicopter in its spawner slot, headless, with the HUD.
#include <string>

#include <gtest/gtest.h>

#include "hud/HUDCntrol.h"
#include "hud/HudComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Maths.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "player/CrashObj.h"
#include "player/PlayerComponents.h"
#include "settings/ORBEKData.h"
#include "settings/SettingsComponents.h"
#include "world/HopterRotor.h"
#include "world/PoliceBack.h"
#include "world/PoliceHopterControl.h"
#include "world/PoliceObjectSpaun.h"
#include "world/WorldComponents.h"

namespace orbek {
namespace {

constexpr float kStep = 1.0f / 50.0f;

// The player's capsule with the avatar's hips, one city block, the world mover riding at the
// speed the scene gives, and the police carrier.
std::string policeScene(float speed) {
  const std::string val = std::to_string(speed);
  return R"({"objects": [
    {"template": "HUD", "name": "HUD"},
    {"name": "Player", "tag": "Player", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "CharacterController"}],
     "children": [{"name": "Hips", "transform": {"position": [0, 0, 0]}}]},
    {"name": "Block", "components": [{"type": "City_Block_Settings",
                                      "fields": {"LenghtBlock": 40}}]},
    {"name": "World", "components": [{"type": "WorldMoover", "fields": {
      "finalWourldObj": {"object": "Block", "component": "City_Block_Settings"},
      "RealObj": [{"object": "Block", "component": "City_Block_Settings"}],
      "ChCo": {"object": "Player", "component": "CharacterController"},
      "policeObject": "Police", "val": )" +
         val + R"(, "needVal": )" + val + R"(}}]},
    {"name": "Police",
     "components": [{"type": "PoliceBack", "fields": {
       "Player": "Police/PlayerPoint", "PoliceMan": "Police/PoliceCar"}}],
     "children": [
       {"name": "PlayerPoint"},
       {"template": "PoliceCar", "name": "PoliceCar"},
       {"name": "Slot", "transform": {"position": [0, 6, 15]},
        "components": [{"type": "PoliceObjectSpaun", "fields": {
          "thisObject": {"object": "Police/Slot/Hopter", "component": "PoliceHopterControl"}}}],
        "children": [{"template": "PoliceHopter", "name": "Hopter", "active": false}]}
     ]}
  ]})";
}

class PoliceSceneTest : public ::testing::Test {
 protected:
  PoliceSceneTest() {
    registerRenderComponents();
    registerUiComponents();
    registerAudioComponents();
    registerPhysicsComponents();
    registerSettingsComponents();
    registerHudComponents();
    registerPlayerComponents();
    registerWorldComponents();
    ContentDirectory::set(ORBEK_CONTENT_DIR);
  }
  void load(float speed) {
    SceneLoader::registerSceneText(engine.scenes(), "Police", policeScene(speed), "police.json");
    ASSERT_TRUE(engine.scenes().loadScene("Police")) << engine.scenes().lastError();
  }
  // The carrier is reached through its pursuit: the HUD has a "Police" of its own.
  static Node& slot() { return *PoliceBack::localPolice->node().find("Slot"); }
  static PoliceHopterControl& hopter() {
    return *slot().object().getComponent<PoliceObjectSpaun>()->thisObject;
  }
  Engine engine;
};

TEST_F(PoliceSceneTest, StandingStillThePoliceCatchThePlayerAndWantedShows) {
  load(0.0f);  // stopped dead, as after a helicopter's hit
  PoliceBack* police = PoliceBack::localPolice;
  ASSERT_NE(police, nullptr);
  int frames = 0;
  while (police->enabled() && frames < 200) {
    engine.advanceFrame(kStep);
    ++frames;
  }
  EXPECT_GE(frames, 104);
  EXPECT_LE(frames, 110);
  EXPECT_GE(HUDCntrol::Police_t, PoliceBack::kCaught);
  EXPECT_EQ(HUDCntrol::localHUD->Left->text(), "WANTED");
  EXPECT_EQ(ORBEKData::Fatal_Game, 1);
  const glm::vec3 car = police->PoliceMan->node().localPosition();
  engine.advanceFrame(kStep);
  EXPECT_EQ(police->PoliceMan->node().localPosition(), car);  // the chase is over
}

TEST_F(PoliceSceneTest, AHelicopterShotDownScoresIsRecycledAndComesBack) {
  load(0.08f);                 // riding on at the slowest pace: the police stay behind
  engine.advanceFrame(kStep);  // spawned in this frame's physics step
  engine.advanceFrame(kStep);  // started before the next
  PoliceHopterControl& unit = hopter();
  ASSERT_TRUE(unit.object().activeSelf());
  EXPECT_TRUE(unit.Active);
  ASSERT_NE(unit.Player, nullptr);
  EXPECT_EQ(unit.Player->name(), "Hips");
  EXPECT_EQ(unit.Indications.size(), 5u);
  EXPECT_TRUE(unit.CrashControl->IsHopter);
  EXPECT_EQ(unit.CrashControl->RB.size(), 4u);
  EXPECT_NE(unit.Fire, nullptr);

  unit.CrashControl->ActivateExplosive();  // the player's grenade arrived
  EXPECT_EQ(HUDCntrol::localHUD->Score, 1000);
  EXPECT_EQ(ORBEKData::Crash_Copter, 1);
  EXPECT_FALSE(unit.Active);
  const float wreckZ = unit.node().position().z;

  int frames = 0;
  while (unit.object().activeSelf() && frames < 1000) {
    engine.advanceFrame(kStep);
    ++frames;
  }
  EXPECT_FALSE(unit.object().activeSelf()) << "the wreck was never passed";
  EXPECT_GT(engine.findObject("Hips")->node().position().z, wreckZ);
  EXPECT_FALSE(unit.CrashControl->Used());

  while (!unit.object().activeSelf() && frames < 1200) {
    engine.advanceFrame(kStep);
    ++frames;
  }
  ASSERT_TRUE(unit.object().activeSelf()) << "no respawn";
  EXPECT_TRUE(unit.Active);
  EXPECT_EQ(unit.node().parent(), &slot());
  EXPECT_LT(glm::length(unit.node().position() - slot().position()), 1e-3f);
  EXPECT_FALSE(PoliceBack::localPolice->PoliceDist >= PoliceBack::kCaught);
}

// The rotor turns about the mast by the same angle every frame of game time, and not at all
// while the game is paused by a zero frame.
TEST_F(PoliceSceneTest, TheRotorSpinsAboutTheMastInGameTime) {
  load(0.08f);
  engine.advanceFrame(kStep);
  engine.advanceFrame(kStep);
  const Node& rotor = *hopter().node().find("Boby/Rotor");
  const Node& body = *hopter().node().find("Boby");
  const glm::vec3 mast = body.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  glm::vec3 blade = rotor.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const float rotorSpeed = rotor.object().getComponent<HopterRotor>()->degreesPerSecond;
  ASSERT_GT(rotorSpeed, 0.0f);
  for (float frame : {kStep, kStep, 0.0f}) {
    engine.advanceFrame(frame);
    const glm::vec3 turned = rotor.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(math::angle(blade, turned), rotorSpeed * frame, 0.05f);
    EXPECT_NEAR(glm::dot(turned, mast), 0.0f, 1e-4f) << "the blades stay across the mast";
    blade = turned;
  }
}

}  // namespace
}  // namespace orbek
