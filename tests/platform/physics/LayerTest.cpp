/*
 * Puts objects on numbered layers and checks that rays, a moving capsule, triggers and the scene
 * loader honour them. Rays and the capsule take a mask of the layers they may meet, while a
 * trigger takes the opposite, a mask of the layers it ignores. The ray cases share one scene,
 * since only the mask changes between them; the capsule, trigger and loader cases build a new
 * Engine each time, so no logged contact or loaded object carries over.
 */
#include <optional>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace orbek {
namespace {

using testing::addBox;
using testing::addCapsule;
using testing::Kind;
using testing::logOf;

constexpr int kBuildings = 8;
constexpr int kPlayerParts = 9;

// `layer` must lie in 0 to 31, as a shift by a negative count or by 32 or more is undefined. The
// unsigned 1 keeps layer 31 valid: bit(31) is 0x80000000.
constexpr uint32_t bit(int layer) {
  return uint32_t{1} << layer;
}

// Along +z from the origin: the player's own hand box at 2 (face 1.5), a crate on the default
// layer at 5 (face 4.5) and a house at 10 (face 9.5).
TEST(Layers, ARayMeetsOnlyTheLayersInItsMask) {
  Engine engine;
  SceneObject& hand = addBox(engine, "Hand", Kind::Kinematic, {0.0f, 0.0f, 2.0f});
  hand.setLayer(kPlayerParts);
  addBox(engine, "Crate", Kind::Scenery, {0.0f, 0.0f, 5.0f});
  addBox(engine, "House", Kind::Scenery, {0.0f, 0.0f, 10.0f}).setLayer(kBuildings);
  struct Case {
    uint32_t mask;
    const char* expected;  // nullptr: nothing
  };
  // The nearest box whose bit is set wins. Clearing only bit 9 lets the ray through the hand at
  // 1.5 to the crate at 4.5, while bits 8 and 9 together give the hand again, as it stands before
  // the house.
  const Case cases[] = {
      {PhysicsWorld::kAllLayers, "Hand"},
      {~bit(kPlayerParts), "Crate"},
      {bit(kBuildings), "House"},
      {bit(kBuildings) | bit(kPlayerParts), "Hand"},
      {bit(0), "Crate"},
      {bit(3), nullptr},
      {0u, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.mask);
    const std::optional<RaycastHit> hit = engine.system<PhysicsWorld>().raycast(
        glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 50.0f, false, c.mask);
    // A miss is settled here, because the checks below dereference `hit`.
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.expected);
  }
  // The layer is read at each cast: moving the house to another layer takes it out of a mask.
  engine.activeScene().find("House")->setLayer(3);
  EXPECT_FALSE(engine.system<PhysicsWorld>().raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 50.0f,
                                                     false, bit(kBuildings)));
}

TEST(Layers, TheCapsulePassesThroughLayersOutsideItsMask) {
  struct Case {
    uint32_t mask;
    bool stopped;
  };
  const Case cases[] = {
      {PhysicsWorld::kAllLayers, true},
      {bit(kBuildings), true},
      {~bit(kBuildings), false},
      {0u, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.mask);
    Engine engine;
    addBox(engine, "House", Kind::Scenery, {0.0f, 1.0f, 3.0f}, {4.0f, 4.0f, 1.0f})
        .setLayer(kBuildings);
    SceneObject& player = addCapsule(engine, {0.0f, 1.0f, 0.0f});
    auto& capsule = *player.getComponent<CharacterController>();
    capsule.setLayerMask(c.mask);
    capsule.Move({0.0f, 0.0f, 6.0f});
    EXPECT_EQ(logOf(player).hits.size(), c.stopped ? 1u : 0u);
    // The house is 1 deep around z = 3, so its face is at 2.5 and the capsule's centre stops its
    // radius of 0.5 earlier, at 2.0. Unhindered it covers the full move, to 6.0.
    EXPECT_NEAR(player.node().position().z, c.stopped ? 2.0f : 6.0f, 0.05f);
  }
}

// A trigger that excludes a layer hears nothing of what passes on it, nor does what passes hear
// of the trigger; on other layers entries are reported as ever, the capsule's included.
TEST(Layers, ATriggerLetsItsExcludedLayersPassUnheard) {
  constexpr int kWreckage = 9;
  struct Case {
    int layer;
    bool heard;
  };
  for (const Case& c : {Case{kWreckage, false}, Case{0, true}, Case{kBuildings, true}}) {
    SCOPED_TRACE(c.layer);
    Engine engine;
    SceneObject& pickup = addBox(engine, "Pickup", Kind::Trigger, {0.0f, 0.0f, 0.0f});
    pickup.getComponent<BoxCollider>()->setExcludeLayers(bit(kWreckage));
    SceneObject& piece = addBox(engine, "Piece", Kind::Kinematic, {0.0f, 0.0f, -3.0f});
    piece.setLayer(c.layer);
    // Twelve moves of 0.5 carry the piece from z = -3 to 3, right through the unit box at 0. It
    // overlaps the trigger during several steps, yet one entry is expected on each side.
    for (int i = 0; i < 12; ++i) {
      piece.node().translate({0.0f, 0.0f, 0.5f});
      engine.runPhysicsSteps(1);
    }
    EXPECT_EQ(logOf(pickup).triggers.size(), c.heard ? 1u : 0u);
    EXPECT_EQ(logOf(piece).triggers.size(), c.heard ? 1u : 0u);
  }
  Engine engine;
  SceneObject& pickup = addBox(engine, "Pickup", Kind::Trigger, {0.0f, 1.0f, 2.0f});
  pickup.getComponent<BoxCollider>()->setExcludeLayers(bit(kWreckage));
  SceneObject& player = addCapsule(engine, {0.0f, 1.0f, 0.0f});
  // Ten moves of 0.5 take the capsule from z = 0 to 5, in and out of the trigger around z = 2.
  for (int i = 0; i < 10; ++i) {
    player.getComponent<CharacterController>()->Move({0.0f, 0.0f, 0.5f});
    engine.runPhysicsSteps(1);
  }
  EXPECT_EQ(logOf(pickup).triggers.size(), 1u) << "the player takes it";
}

TEST(Layers, SceneDataSetsTheLayerAndRefusesOneOutOfRange) {
  // The scene text names its component type as a string, so the types are registered before the
  // first load.
  registerPhysicsComponents();
  struct Case {
    const char* layer;
    const char* error;  // nullptr: loads
  };
  const Case cases[] = {
      {"0", nullptr},
      {"31", nullptr},
      {"32",
       "street.json: object 'House', field 'layer': a layer is a whole number from 0 to 31, got "
       "32"},
      {"-1",
       "street.json: object 'House', field 'layer': a layer is a whole number from 0 to 31, got "
       "-1"},
      {"\"Buildings\"",
       "street.json: object 'House', field 'layer': wrong type: expected int, got string "
       "\"Buildings\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    Engine engine;
    // `c.layer` is pasted in as raw JSON: 32 becomes a number, while "Buildings" brings its own
    // quotes and becomes a string, which reaches the type error instead of the range error.
    const std::string text = std::string(R"({"objects": [{"name": "House", "layer": )") + c.layer +
                             R"(, "components": [{"type": "BoxCollider"}]}]})";
    SceneLoader::registerSceneText(engine.scenes(), "Street", text, "street.json");
    const bool loaded = engine.scenes().loadScene("Street");
    EXPECT_EQ(loaded, c.error == nullptr);
    if (c.error) {
      EXPECT_EQ(engine.scenes().lastError(), c.error);
      // A refused scene must leave no half-built object behind.
      EXPECT_EQ(engine.objectCount(), 0u);
      continue;
    }
    // Only 0 and 31 get this far, so std::stoi never meets the quoted name, on which it would
    // throw.
    EXPECT_EQ(engine.activeScene().find("House")->layer(), std::stoi(c.layer));
  }
  Engine engine;
  EXPECT_EQ(engine.createObject("Plain").layer(), 0);
}

}  // namespace
}  // namespace orbek
