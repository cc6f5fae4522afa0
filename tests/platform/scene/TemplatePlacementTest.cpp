/*
 * Checks where the objects of an instantiated template stand at the moment their creation and
 * enable hooks run. The fixture registers a probe component and a two-object template that carries
 * it; each copy then makes the probes add their world placement to one shared list, which the
 * tests compare with the expected one. The list outlives a single test, so it has to be cleared
 * before each measurement.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/Templates.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {
namespace {

// Notes where its object stands when its creation and enable hooks run.
class PlacementProbe : public Component {
 public:
  struct Seen {
    std::string hook;
    glm::vec3 position;
    glm::quat rotation;
  };
  static std::vector<Seen>& seen() {
    static std::vector<Seen> all;
    return all;
  }
  static void reflect(TypeBuilder<PlacementProbe>&) {}
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }

 private:
  void note(const char* hook) {
    // The object's name leads the entry, as in "Fuse:create", so that a test can tell the child's
    // notes from the root's.
    seen().push_back({name() + ":" + hook, node().position(), node().rotation()});
  }
};

bool near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}
bool near(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped. The limit lets through a difference of about half a degree.
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

class TemplatePlacement : public ::testing::Test {
 protected:
  TemplatePlacement() {
    ComponentRegistry::add<PlacementProbe>("PlacementProbe");
    PlacementProbe::seen().clear();
    // A grenade whose fuse sits one metre ahead of its root.
    Templates::add("Grenade", SceneFile::parse(R"({
      "components": [{"type": "PlacementProbe"}],
      "children": [{"name": "Fuse", "transform": {"position": [0, 0, 1]},
                    "components": [{"type": "PlacementProbe"}]}]
    })",
                                               "Grenade.json"));
  }
  Engine engine;
};

TEST_F(TemplatePlacement, CreationAndEnableHooksSeeTheFinalWorldPlacement) {
  const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  SceneObject& hand = engine.createObject("Hand");
  hand.node().setPosition({10, 0, 0});
  // Turned against the copy's own rotation: if the parent's turn were wrongly added, the two would
  // cancel out and the copy would stand unrotated, which the check would notice.
  hand.node().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
  struct Case {
    const char* name;
    Node* parent;
  };
  for (const Case& c : {Case{"a root", nullptr}, Case{"under a turned parent", &hand.node()}}) {
    PlacementProbe::seen().clear();
    SceneObject& copy =
        TemplateRef{"Grenade"}.instantiate(engine, {1, 2, 3}, quarterTurn, c.parent);
    EXPECT_EQ(copy.node().parent(), c.parent) << c.name;
    // The quarter turn about y carries +z onto +x, so the fuse belongs at (1, 2, 3) + (1, 0, 0) =
    // (2, 2, 3), with or without a parent.
    const glm::vec3 fuseAt = glm::vec3(1, 2, 3) + quarterTurn * glm::vec3(0, 0, 1);
    // Two objects with two hooks each.
    ASSERT_EQ(PlacementProbe::seen().size(), 4u) << c.name;
    for (const PlacementProbe::Seen& s : PlacementProbe::seen()) {
      const bool fuse = s.hook.starts_with("Fuse");
      EXPECT_TRUE(near(s.position, fuse ? fuseAt : glm::vec3(1, 2, 3))) << c.name << " " << s.hook;
      EXPECT_TRUE(near(s.rotation, quarterTurn)) << c.name << " " << s.hook;
    }
    engine.destroy(copy);
  }
}

TEST_F(TemplatePlacement, WithoutAPlacementTheCopyKeepsItsLocalOneUnderTheParent) {
  SceneObject& hand = engine.createObject("Hand");
  hand.node().setPosition({10, 0, 0});
  SceneObject& copy = Templates::instantiate(engine, "Grenade", &hand.node());
  // The template gives its root no transform, so the copy stands exactly where the hand is.
  EXPECT_TRUE(near(copy.node().position(), {10, 0, 0}));
  // The first note has to be the root's, since the fuse stands one metre further on, at (10, 0,
  // 1).
  EXPECT_TRUE(near(PlacementProbe::seen().front().position, {10, 0, 0}));
}

}  // namespace
}  // namespace orbek
