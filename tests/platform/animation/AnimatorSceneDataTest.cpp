/*
 * Loads a scene from JSON text and follows its animation data all the way to a moving child node
 * and a call on a component, then damages the same text to see that loading refuses it and names
 * the place. The component types must be registered before the load, because the text refers to
 * them by name. Time passes through advanceFrame alone, so the positions follow from the frame
 * lengths.
 */
#include <gtest/gtest.h>

#include "AnimationProbes.h"
#include "LogCapture.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace orbek {
namespace {

using testing::EventProbe;

// A man whose animator waves his arm on "Wave" and calls the man's probe half way.
constexpr const char* kScene = R"({"objects": [
  {"name": "Man",
   "components": [
     {"type": "EventProbe"},
     {"type": "Animator", "fields": {
       "clips": [{"name": "Wave",
                  "positions": [{"path": "Body/Arm",
                                 "keys": [{"time": 1, "value": [2, 0, 0]},
                                          {"time": 0, "value": [0, 0, 0]}]}],
                  "events": [{"time": 0.5, "actions": [
                    {"object": "Man", "component": "EventProbe", "operation": "Note",
                     "argument": "half way"}]}]}],
       "states": [{"name": "Wave", "clip": "Wave", "parameter": "Wave", "blendTime": 0.5}]}}],
   "children": [{"name": "Body", "children": [
     {"name": "Arm", "transform": {"position": [0, 1, 0]}}]}]}]})";

class AnimatorSceneDataTest : public ::testing::Test {
 protected:
  AnimatorSceneDataTest() {
    registerAnimationComponents();
    ComponentRegistry::add<EventProbe>("EventProbe");
  }
  Engine engine;
};

TEST_F(AnimatorSceneDataTest, AClipFromSceneDataDrivesAChildAndCallsItsEvent) {
  SceneLoader::registerSceneText(engine.scenes(), "Street", kScene, "Street.json");
  ASSERT_TRUE(engine.scenes().loadScene("Street")) << engine.scenes().lastError();
  SceneObject* man = engine.activeScene().find("Man");
  ASSERT_NE(man, nullptr);
  const Node& arm = *man->node().find("Body/Arm");

  man->getComponent<Animator>()->SetBool("Wave", true);
  // A quarter second into the clip, x is 2 * 0.25 = 0.5. The arm rests at y = 1 but already has y
  // = 0, so the clip takes over at once in spite of its blend time.
  engine.advanceFrame(0.25f);
  EXPECT_EQ(arm.localPosition(), glm::vec3(0.5f, 0, 0));
  engine.advanceFrame(0.25f);
  EXPECT_EQ(man->getComponent<EventProbe>()->heardList(), "half way");
  // Four more quarters bring the total to 1.5 seconds, which covers the one-second clip and its
  // blend time of 0.5. The arm is back at rest although Wave was never cleared, and the event has
  // not been heard again.
  for (int i = 0; i < 4; ++i)
    engine.advanceFrame(0.25f);
  EXPECT_EQ(arm.localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(man->getComponent<EventProbe>()->heardList(), "half way");
}

TEST_F(AnimatorSceneDataTest, BadAnimationDataIsRefusedWithWhereItIs) {
  // The field wrong holds the fragment looked up in the good scene and right holds what replaces
  // it, so it is right that spoils the data.
  struct Case {
    const char* wrong;
    const char* right;
    const char* where;
  };
  // Indices in the expected messages follow the order in the text: the key at time 1 is written
  // first and is therefore keys[0].
  const Case cases[] = {
      {R"("value": [2, 0, 0])", R"("value": "up")",
       "field 'clips[0].positions[0].keys[0].value': wrong type"},
      {R"("operation": "Note")", R"("operation": "Shout")",
       "field 'clips[0].events[0].actions[0]': no operation 'Shout' on EventProbe"},
      {R"("blendTime": 0.5)", R"("blend": 0.5)", "field 'states[0].blend': unknown field"},
  };
  ::orbek::testing::LogCapture log;
  for (const Case& c : cases) {
    std::string text = kScene;
    // The fragment must match kScene character for character, because replacing at a position that
    // was not found throws std::out_of_range.
    text.replace(text.find(c.wrong), std::string(c.wrong).size(), c.right);
    // The replacement text doubles as the scene's name, which gives each case a scene of its own.
    SceneLoader::registerSceneText(engine.scenes(), c.right, text, "Street.json");
    EXPECT_FALSE(engine.scenes().loadScene(c.right));
    EXPECT_NE(engine.scenes().lastError().find(c.where), std::string::npos)
        << engine.scenes().lastError();
  }
  EXPECT_EQ(engine.activeScene().find("Man"), nullptr);  // nothing half loaded
}

}  // namespace
}  // namespace orbek
