/*
 * Checks which entries of a spawner's list become copies in the scene, and in what state: chosen
 * by game mode and headset, placed on the entry's parent, kept across scenes or switched off at
 * the start. Each test hands entries to a new spawner and looks at the copies as soon as it is
 * switched on, with no frame run. Game mode, platform and the menu flag are set through static
 * calls, so they must be in place before the spawner goes on.
 */
#include "world/WhatAndWhere.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "settings/LoadControl.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;
using Platform = ORBEKSittings::PlatformMode;

// A settings asset and a parent for the copies; the template is a scaled marker.
class WhatAndWhereTest : public ::testing::Test {
 protected:
  WhatAndWhereTest() {
    engine.createObject("Settings").addComponent<ORBEKSittings>()->Inicializate();
    Templates::add("Marker", SceneFile::parse(R"({"transform": {"position": [1, 2, 3],
                                                "scale": [2, 2, 2]}})",
                                              "Marker.json"));
    parent = &engine.createObject("Parent");
    // Off the origin, so that a copy's world position can be told from its local one.
    parent->node().setPosition({0.0f, 0.0f, 10.0f});
  }
  ObjectsForGame entry(Mode mode, bool onlyGvr = false) {
    ObjectsForGame e;
    e.mode = mode;
    e.Only_GVR = onlyGvr;
    e.What.name = "Marker";
    e.Where = parent;
    return e;
  }
  // A spawner built as the loader builds it: its list first, then switched on.
  void spawn(std::vector<ObjectsForGame> list) {
    SceneObject& holder = engine.createObject("Spawner");
    holder.setActive(false);
    holder.addComponent<WhatAndWhere>()->obj = std::move(list);
    holder.setActive(true);
  }
  // Counts direct children of the parent only; a copy that lives elsewhere has to be found through
  // the engine.
  size_t copies() const {
    size_t n = 0;
    for (Node* child : parent->node().children())
      n += child->object().name() == "Marker(Clone)";
    return n;
  }
  Engine engine;
  SceneObject* parent = nullptr;
};

TEST_F(WhatAndWhereTest, EntriesAreMadeOnlyForTheirModeAndHeadset) {
  // An entry with mode unknow passes in either game mode, and Only_GVR limits it to CardBoard.
  // Both conditions must hold: the last case has the right headset but a Sensor entry in a Phone
  // game, so nothing is made.
  struct Case {
    Mode entryMode;
    bool onlyGvr;
    Mode game;
    Platform platform;
    bool made;
  } cases[] = {
      {Mode::Sensor, false, Mode::Sensor, Platform::CardBoard, true},
      {Mode::Sensor, false, Mode::Phone, Platform::CardBoard, false},
      {Mode::Phone, false, Mode::Phone, Platform::Oculus, true},
      {Mode::unknow, false, Mode::Sensor, Platform::Oculus, true},
      {Mode::unknow, false, Mode::Phone, Platform::CardBoard, true},
      {Mode::unknow, true, Mode::Phone, Platform::CardBoard, true},
      {Mode::unknow, true, Mode::Sensor, Platform::Oculus, false},
      {Mode::Sensor, true, Mode::Phone, Platform::CardBoard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.entryMode) << " gvr " << c.onlyGvr << " in "
                 << static_cast<int>(c.game) << "/" << static_cast<int>(c.platform));
    ORBEKSittings::modeGame(c.game);
    ORBEKSittings::platformGame(c.platform);
    // Copies of earlier cases stay under the parent, so only the difference counts.
    const size_t before = copies();
    spawn({entry(c.entryMode, c.onlyGvr)});
    EXPECT_EQ(copies() - before, c.made ? 1u : 0u);
  }
}

TEST_F(WhatAndWhereTest, ACopySitsOnItsParentWithTheTemplatesScale) {
  spawn({entry(Mode::unknow)});
  SceneObject* copy = engine.findObject("Marker(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->node().parent(), &parent->node());
  // The template's own position (1, 2, 3) is dropped while its scale of 2 is kept, which leaves
  // the copy exactly at the parent's z = 10.
  EXPECT_EQ(copy->node().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(copy->node().localScale(), glm::vec3(2.0f));
  EXPECT_EQ(copy->node().position(), glm::vec3(0.0f, 0.0f, 10.0f));
}

TEST_F(WhatAndWhereTest, APersistentCopyIsMadeOnceAndOutlivesTheScene) {
  ObjectsForGame persistent = entry(Mode::unknow);
  persistent.DontDestroyOnLoad = true;
  spawn({persistent});
  SceneObject* copy = engine.findObject("Marker(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(&copy->scene(), &engine.persistentScene());
  const size_t objects = engine.objectCount();
  spawn({persistent});                           // the scene visited again
  EXPECT_EQ(engine.objectCount(), objects + 1);  // the second spawner only
  EXPECT_EQ(engine.findObject("Marker(Clone)"), copy);
}

TEST_F(WhatAndWhereTest, ACopyStartsOffOnceTheMenuWasEnteredBefore) {
  struct Case {
    bool dontActive, menuLoaded, active;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dontActive << c.menuLoaded);
    LoadControl::MenuLoaded(c.menuLoaded);
    ObjectsForGame e = entry(Mode::unknow);
    e.DontActiveIfDoubleMenuLoad = c.dontActive;
    spawn({e});
    ASSERT_GT(parent->node().childCount(), 0u);
    // The newest copy is the last child; those of the earlier cases are still in front of it.
    EXPECT_EQ(parent->node().children().back()->object().activeSelf(), c.active);
  }
}

}  // namespace
}  // namespace orbek
