// The sandbox scene as the game ships it (content/scenes/Sandbox.json), run headless.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "LogCapture.h"
#include "SandboxFixture.h"
#include "platform/core/Maths.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "sandbox/ControlsHint.h"
#include "sandbox/SandboxStreet.h"

namespace orbek {
namespace {

// Steps an Engine by hand at a fixed frame length and then reads objects back by name to check the
// result. The first test runs the shipped scene for five simulated seconds and checks motion,
// generated buildings, resting boxes and the log; the second loads a scene built in memory to
// compare streets by seed. The fixture registers the components before either test loads a scene.
constexpr float kFrame = 1.0f / 60.0f;

class SandboxSceneTest : public ::testing::Test {
 protected:
  SandboxSceneTest() { testing::registerSandboxScene(); }

  // Throws instead of returning null, so a wrong name fails the test with that name in the
  // message.
  SceneObject& object(const std::string& name) {
    SceneObject* found = engine.findObject(name);
    if (!found)
      throw std::runtime_error("no object named " + name);
    return *found;
  }
  // Rounds to whole frames: 0.5 s gives 30 and 4.5 s gives 270, even if the float quotient falls
  // just under.
  void runSeconds(float seconds) {
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds / kFrame)); ++frame)
      engine.advanceFrame(kFrame);
  }

  // Declared before the engine, so it is constructed first and destroyed last and outlives the
  // engine.
  testing::LogCapture log;
  Engine engine;
};

TEST_F(SandboxSceneTest, LoadsCleanlyBuildsTheStreetAndTheDroppedBoxesSettleOnTheFloor) {
  ASSERT_TRUE(testing::loadSandbox(engine)) << engine.scenes().lastError();
  const glm::quat spinStart = object("SpinningCube").node().localRotation();
  runSeconds(0.5f);
  // 60 degrees per second about y, half a second.
  EXPECT_NEAR(math::angle(spinStart, object("SpinningCube").node().localRotation()), 30.0f, 0.5f);
  runSeconds(4.5f);

  const SandboxStreet* street = object("Street").getComponent<SandboxStreet>();
  ASSERT_NE(street, nullptr);
  ASSERT_EQ(street->buildings().size(), 24u);
  for (const SceneObject* building : street->buildings()) {
    const MeshRenderer* renderer = building->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_GE(building->node().localScale().y, 9.0f);  // 3 floors of 3 m at least
    EXPECT_NE(renderer->material()->mainTexture(), nullptr) << building->name();
  }

  const Camera* camera = object("Main Camera").getComponent<Camera>();
  EXPECT_EQ(engine.system<RenderSystem>().mainCamera(), camera);

  struct Drop {
    const char* name;
    float halfSize;  // the cube's resting height above the floor
  };
  for (const Drop& drop : {Drop{"DropA", 0.5f}, Drop{"DropB", 0.4f}, Drop{"DropC", 0.6f}}) {
    SCOPED_TRACE(drop.name);
    const SceneObject& box = object(drop.name);
    EXPECT_NEAR(box.node().position().y, drop.halfSize, 0.05f);
    // Height alone would also match a box still passing through its resting position, so the speed
    // must be near zero too.
    EXPECT_LT(glm::length(box.getComponent<Rigidbody>()->velocity()), 0.05f);
  }

  EXPECT_EQ(object("Hint").getComponent<Text>()->text(), ControlsHint::kDefaultText);
  // With no body tracker behind the SDK the start-up fails, as on a phone without a sensor:
  // that one line is expected, nothing else may go wrong.
  for (const std::string& line : log.lines()) {
    if (line.find("ClassNotFoundException") == std::string::npos) {
      // rfind from position 0 can match only at the start of the line, so "error:" further along
      // is accepted.
      EXPECT_NE(line.rfind("error:", 0), 0u) << line;
    }
  }
}

TEST_F(SandboxSceneTest, TheSameSeedBuildsTheSameStreetAndAnotherSeedAnother) {
  // The extra braces round the component make a one-element JSON array; a list of string-keyed
  // pairs becomes an object.
  auto street = [](const char* name, int seed) {
    return nlohmann::json{{"name", name},
                          {"components",
                           {{{"type", "SandboxStreet"},
                             {"fields", {{"seed", seed}, {"blockCount", 5}, {"length", 50}}}}}}};
  };
  const nlohmann::json scene{{"objects", {street("A", 3), street("B", 3), street("C", 4)}}};
  SceneLoader::registerSceneText(engine.scenes(), "Streets", scene.dump(), "streets.json");
  ASSERT_TRUE(engine.scenes().loadScene("Streets")) << engine.scenes().lastError();
  // Compares heights and colours by value, in building order, as the objects themselves differ
  // between streets.
  auto look = [&](const std::string& name) {
    std::vector<std::pair<float, Color>> buildings;
    for (const SceneObject* b : object(name).getComponent<SandboxStreet>()->buildings())
      buildings.emplace_back(b->node().localScale().y,
                             b->getComponent<MeshRenderer>()->material()->color());
    return buildings;
  };
  // Five blocks give ten buildings, two to a block. Index 4 below is in the fifth plot: 4 * 10 + 5
  // = 45.
  ASSERT_EQ(look("A").size(), 10u);
  EXPECT_EQ(look("A"), look("B"));
  EXPECT_NE(look("A"), look("C"));
  // Five plots of 10 m along the street.
  EXPECT_FLOAT_EQ(
      object("A").getComponent<SandboxStreet>()->buildings()[4]->node().localPosition().z, 45.0f);
}

}  // namespace
}  // namespace orbek
