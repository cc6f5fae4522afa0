/*
 * Checks that component fields and bound actions make the way from scene JSON to live objects and
 * back. The fixture registers the test components and a template; its load() wraps the given
 * fields in a small scene, loads that through the engine and returns the component that received
 * them. Tests then dump this component, read its members or run its actions. Refusals are checked
 * word for word, as exception text or as captured log lines, so a changed message in the engine
 * fails them.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ReflectedComponents.h"
#include "platform/core/Maths.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ReflectionError.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Templates.h"

namespace orbek {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using testing::Everything;
using testing::Target;

// Equal JSON, numbers within 1e-4 (colours from hex digits, Euler angles read back).
bool near(const json& a, const json& b) {
  // Numbers come before the type check because nlohmann::json gives signed, unsigned and
  // floating-point numbers different types: a written 0.0 has to match an expected 0.
  if (a.is_number() && b.is_number())
    return std::fabs(a.get<double>() - b.get<double>()) < 1e-4;
  // Equal sizes keep the array loop below within b, and make it enough to look up the keys of a in
  // b: with the same count and no key missing, b has no extra one.
  if (a.type() != b.type() || a.size() != b.size())
    return false;
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!near(a[i], b[i]))
        return false;
    return true;
  }
  if (a.is_object()) {
    for (const auto& item : a.items())
      if (!b.contains(item.key()) || !near(item.value(), b[item.key()]))
        return false;
    return true;
  }
  // Strings, booleans and null have to match exactly; "-Infinity" ends here too, as a string.
  return a == b;
}

class ReflectionTest : public ::testing::Test {
 protected:
  ReflectionTest() {
    testing::registerTestComponents();
    // Gives the spawn field of the tests a template name that exists.
    Templates::add("Crate", SceneFile::parse(R"({"components": [{"type": "Target"}]})", "c.json"));
  }
  // Loads a scene of A (an Everything with `fields`), B with a Target, and B's child C.
  Everything& load(const json& fields) {
    // In these nested braces a list becomes a JSON object when each element is a pair that starts
    // with a string, and an array otherwise; an added or missing pair of braces can change which
    // one it is.
    const json scene = {
        {"objects",
         {{{"name", "A"}, {"components", {{{"type", "Everything"}, {"fields", fields}}}}},
          {{"name", "B"},
           {"components", {{{"type", "Target"}}}},
           {"children", {{{"name", "C"}}}}}}}};
    // A test may call this repeatedly, and the scene name stays the same, so a new registration
    // has to replace the earlier one for the new fields to be seen.
    SceneLoader::registerSceneText(engine.scenes(), "S", scene.dump(), "s.json");
    EXPECT_TRUE(engine.scenes().loadScene("S")) << engine.scenes().lastError();
    return *engine.activeScene().find("A")->getComponent<Everything>();
  }
  Engine engine;
};

TEST_F(ReflectionTest, EveryFieldKindIsReadFromSceneDataAndWrittenBack) {
  // The two values differ where the reader takes several spellings and the dump writes one: mode 7
  // comes back as its name, and a cue comes back with its missing fields filled in.
  struct Case {
    const char* field;
    json given;
    json written;
  };
  const json gradient = {
      {"colorKeys",
       {{{"time", 0}, {"color", {1, 0, 0, 1}}}, {{"time", 1}, {"color", {0, 0, 1, 1}}}}},
      {"alphaKeys", {{{"time", 0.5}, {"alpha", 0.25}}}}};
  const json curve = {{"keys", {{{"time", 0}, {"value", 1}, {"inTangent", 0}, {"outTangent", 2}}}}};
  const json action = {
      {{"object", "B"}, {"component", "Target"}, {"operation", "SetCount"}, {"argument", 3}}};
  // Some rows worked out: the quaternion with z and w both 1 is normalised to a turn of 2 *
  // atan2(1, 1), which is 90 degrees about z. Hex alpha 80 is 128 of 255, about 0.502, and a
  // colour of three parts gets alpha 1. The mask 4000000000 is above the largest int32,
  // 2147483647, so it has to be read as unsigned. JSON has no number for infinity, hence the
  // string.
  const std::vector<Case> cases = {
      {"flag", true, true},
      {"count", -5, -5},
      {"mask", 4000000000u, 4000000000u},
      {"speed", 1.5, 1.5},
      {"speed", "-Infinity", "-Infinity"},
      {"label", "hi", "hi"},
      {"size", {1, 2}, {1, 2}},
      {"offset", {1, 2, 3}, {1, 2, 3}},
      {"turn", {30, 90, 0}, {30, 90, 0}},
      {"turn", {{"x", 0}, {"y", 0}, {"z", 1}, {"w", 1}}, {0, 0, 90}},
      {"tint", "#FF000080", {1, 0, 0, 128 / 255.0}},
      {"tint", {0.5, 0.25, 1}, {0.5, 0.25, 1, 1}},
      {"fade", gradient, gradient},
      {"ramp", curve, curve},
      {"mode", "CardBoard", "CardBoard"},
      {"mode", 7, "none"},
      {"modes", {"none", 0}, {"none", "Finish"}},
      {"other", "B", "B"},
      {"other", nullptr, nullptr},
      {"anchor", "B/C", "B/C"},
      {"peer", "A", {{"object", "A"}, {"component", "Everything"}}},
      {"any",
       {{"object", "B"}, {"component", "Target"}},
       {{"object", "B"}, {"component", "Target"}}},
      {"counts", {1, 2, 3}, {1, 2, 3}},
      {"others", {"B", "B/C", nullptr}, {"B", "B/C", nullptr}},
      {"cue", {{"text", "go"}}, {{"time", 0}, {"text", "go"}, {"target", nullptr}}},
      {"cues",
       {{{"time", 1}, {"target", "B/C"}}},
       {{{"time", 1}, {"text", ""}, {"target", "B/C"}}}},
      {"spawn", "Crate", "Crate"},
      {"onClick", action, action},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.given.dump());
    Everything& e = load({{c.field, c.given}});
    // Just the field of the case is compared; the rest of the component keeps its defaults.
    const json written = SceneDump::component(e)["fields"][c.field];
    EXPECT_TRUE(near(written, c.written)) << written.dump();
  }
}

TEST_F(ReflectionTest, ValuesAndReferencesArriveAsTheGameReadsThem) {
  // A comes first in the scene text yet refers to B and to B/C, so references have to be resolved
  // after the later objects exist.
  Everything& e =
      load({{"turn", {0, 90, 0}},
            {"mode", "CardBoard"},
            {"other", "B"},
            {"anchor", "B/C"},
            {"peer", "A"},
            {"any", {{"object", "B"}, {"component", "Target"}}},
            {"others", {"B/C", "A"}},
            {"cues", {{{"target", "B"}}}},
            {"fade", {{"alphaKeys", {{{"time", 0}, {"alpha", 0}}, {{"time", 1}, {"alpha", 1}}}}}},
            {"ramp", {{"keys", {{{"time", 0}, {"value", 0}}, {{"time", 1}, {"value", 2}}}}}}});
  SceneObject* b = engine.activeScene().find("B");
  // A path names each object from the root down, with a slash between them; C is a child of B.
  SceneObject* c = engine.activeScene().find("B/C");
  const glm::vec3 turned = e.turn * glm::vec3(0, 0, 1);
  EXPECT_NEAR(turned.x, 1.0f, 1e-5f);  // yaw 90: forward turns to the right
  EXPECT_EQ(e.mode, testing::Mode::CardBoard);
  EXPECT_EQ(e.other, b);
  EXPECT_EQ(e.anchor, &c->node());
  // The data names just an object here, and the field's type picks the component on it. The field
  // "any" takes any component, so its data names the type as well.
  EXPECT_EQ(e.peer, &e);
  EXPECT_EQ(e.any, b->getComponent<Target>());
  EXPECT_THAT(e.others, ElementsAre(c, &e.object()));
  EXPECT_EQ(e.cues.at(0).target, b);
  // Halfway between alpha 0 at time 0 and alpha 1 at time 1.
  EXPECT_FLOAT_EQ(e.fade.evaluate(0.5f).a, 0.5f);
  EXPECT_FLOAT_EQ(e.ramp.evaluate(1.0f), 2.0f);
}

TEST_F(ReflectionTest, BoundActionsCallOperationsWithEachArgumentKind) {
  const json actions = json::parse(R"([
    {"object": "B", "component": "Target", "operation": "Ping"},
    {"object": "B", "component": "Target", "operation": "SetFlag", "argument": true},
    {"object": "B", "component": "Target", "operation": "SetCount", "argument": -2},
    {"object": "B", "component": "Target", "operation": "SetSpeed", "argument": 0.5},
    {"object": "B", "component": "Target", "operation": "SetLabel", "argument": "go"}])");
  Everything& e = load({{"onClick", actions}});
  ComponentRegistry::invoke(e, "Click");  // the bound list runs through an operation by name
  Target& target = *engine.activeScene().find("B")->getComponent<Target>();
  EXPECT_THAT(target.calls, ElementsAre("Ping()", "SetFlag(true)", "SetCount(-2)",
                                        "SetSpeed(0.500000)", "SetLabel(go)"));
  // Compared exactly, without near(): the list has to give back the same keys, with no argument
  // for Ping.
  EXPECT_EQ(e.onClick.toJson(), actions);

  // Bound in code, the same checks hold.
  ActionList list;
  list.add(target, "SetCount", 4);
  list.invoke();
  EXPECT_EQ(target.calls.back(), "SetCount(4)");
}

TEST_F(ReflectionTest, ListsThatCallThemselvesOrChainTooDeepStopWithAnErrorLine) {
  // A clicks itself, then pings B: the inner click is refused, the ping runs once.
  Everything& e = load({{"onClick", json::parse(R"([
    {"object": "A", "component": "Everything", "operation": "Click"},
    {"object": "B", "component": "Target", "operation": "Ping"}])")}});
  // Made after the scene is loaded, so the lines expected below come from the click alone.
  testing::LogCapture log;
  e.Click();
  EXPECT_THAT(
      log.lines(),
      ElementsAre("error: Bound actions not run again: a call of the list leads back to it"));
  EXPECT_THAT(engine.activeScene().find("B")->getComponent<Target>()->calls, ElementsAre("Ping()"));

  // Forty buttons, each clicking the next.
  json objects = json::array();
  // Appended rather than "b" + string: gcc 12's optimiser reports a false overflow in that join.
  const auto button = [](int i) {
    std::string name = "b";
    name += std::to_string(i);
    return name;
  };
  // Buttons b0 to b38 each bind the next one and b39 binds nothing. That makes 40 different lists,
  // more than the 32 allowed, and none comes up twice, so it is the depth limit that stops the
  // chain and not the check for a list leading back to itself.
  for (int i = 0; i < 40; ++i) {
    const json next = {{"object", button(i + 1)},
                       {"component", "Everything"},
                       {"operation", "Click"}};
    objects.push_back(
        {{"name", button(i)},
         {"components",
          {{{"type", "Everything"},
            {"fields", {{"onClick", i < 39 ? json::array({next}) : json::array()}}}}}}});
  }
  SceneLoader::registerSceneText(engine.scenes(), "Chain", json({{"objects", objects}}).dump(),
                                 "chain.json");
  ASSERT_TRUE(engine.scenes().loadScene("Chain")) << engine.scenes().lastError();
  // Drops whatever loading the chain may have logged.
  log.clear();
  engine.activeScene().find("b0")->getComponent<Everything>()->Click();
  // One line, not one for each button left: the calls beyond the refused list are never reached.
  EXPECT_THAT(log.lines(),
              ElementsAre("error: Bound actions not run: more than 32 lists calling each other"));
}

TEST_F(ReflectionTest, CallsThatDoNotFitAreRefused) {
  Everything& e = load(json::object());
  Target& target = *engine.activeScene().find("B")->getComponent<Target>();
  const TypeInfo& targetType = *ComponentRegistry::find("Target");
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  // The first three are refused when bound by operation name. The fourth gives the type apart from
  // the component, so the two can disagree, and the fifth calls through the type with no list at
  // all.
  const std::vector<Case> cases = {
      {[&] { ActionList().add(target, "Fly"); }, "no operation 'Fly' on Target"},
      {[&] { ActionList().add(target, "SetCount", "x"); },
       "operation 'Target.SetCount' takes int, got string"},
      {[&] { ActionList().add(target, "Ping", true); },
       "operation 'Target.Ping' takes no argument, got bool"},
      {[&] { ActionList().add(e, targetType, "Ping"); },
       "cannot bind 'Target.Ping': component 'Everything' is not a Target"},
      {[&] { targetType.invoke(e, "Ping"); },
       "cannot call 'Target.Ping': component 'Everything' is not a Target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.call();
      // Reached just when the call did not throw; it records a failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "not refused";
    } catch (const ReflectionError& error) {
      // The std::string on the right makes this compare text, not pointers.
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST_F(ReflectionTest, ABoundActionOnADestroyedTargetIsSkippedWithAnErrorLine) {
  Everything& e = load(json::object());
  SceneObject& b = *engine.activeScene().find("B");
  Target& target = *b.getComponent<Target>();
  SceneObject& other = engine.createObject("Other");
  Target& survivor = *other.addComponent<Target>();
  // The target to be destroyed is bound first, so the survivor's call shows that the list goes on
  // after a skipped entry.
  e.onClick.add(target, "Ping");
  e.onClick.add(survivor, "Ping");
  // Destruction is deferred inside a frame; run the list while the target is marked.
  struct Clicker : Component {
    // Both have to be set before the next frame, as onFrame uses them at once.
    SceneObject* doomed = nullptr;
    Everything* button = nullptr;
    void onFrame() override {
      // The order matters: destroying first makes the list meet a target that is marked but not
      // yet freed. Swapped, Ping would run on a live target and no error line would appear.
      engine().destroy(*doomed);
      button->Click();
    }
  };
  Clicker* clicker = engine.createObject("Clicker").addComponent<Clicker>();
  clicker->doomed = &b;
  clicker->button = &e;
  testing::LogCapture log;
  // One frame means one click, hence a single error line and a single Ping on the survivor.
  engine.advanceFrame(0.01f);
  EXPECT_THAT(log.lines(),
              ElementsAre("error: Bound action skipped: 'Target.Ping' on a destroyed component"));
  EXPECT_THAT(survivor.calls, ElementsAre("Ping()"));
}

}  // namespace
}  // namespace orbek
