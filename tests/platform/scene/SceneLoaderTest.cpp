/*
 * Checks how scene and template JSON becomes live objects: the order of hooks, the copying of
 * templates with their overrides and references, the refusal of bad data, and the way back through
 * a dump. The fixture registers the test components and points ContentDirectory at the test data,
 * where names such as "Yard" are looked up. Other scenes are registered as text with a file name
 * that then appears in the error messages. Recorder components write their hooks to one static
 * journal, which tests clear when only the later hooks matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ReflectedComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Templates.h"

namespace orbek {
namespace {

using ::testing::ElementsAre;
using testing::Everything;
using ::testing::IsEmpty;
using testing::Recorder;
using testing::Target;

class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    testing::registerTestComponents();
    ContentDirectory::set(ORBEK_TEST_DATA "/scenes");
  }
  // The object at `path` in the active scene (the test fails without it).
  SceneObject& at(const std::string& path) {
    // EXPECT_NE does not stop the test, and a reference has to be returned, so a missing object is
    // replaced by a newly made one. The test is already marked as failed by then.
    SceneObject* found = engine.activeScene().find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? *found : engine.createObject("missing " + path);
  }
  Everything& everythingAt(const std::string& path) { return *at(path).getComponent<Everything>(); }

  Engine engine;
};

TEST_F(SceneLoaderTest, ASceneFileRunsAllCreationHooksBeforeAnyStartWithFieldsAlreadySet) {
  SceneLoader::registerScene(engine.scenes(), "Yard");
  ASSERT_TRUE(engine.scenes().loadScene("Yard")) << engine.scenes().lastError();
  // The hooks are grouped by phase and not by object: every create comes before the first enable.
  // The three crate entries are the scene's two root crates and the one inside the pallet.
  EXPECT_THAT(Recorder::journal(),
              ElementsAre("ground:create", "crate:create", "crate:create", "crate:create",
                          "ground:enable", "crate:enable", "crate:enable", "crate:enable"));
  Recorder::journal().clear();
  // Start hooks wait for the first frame after the load, so the cleared journal now holds them
  // alone.
  engine.advanceFrame(0.01f);
  EXPECT_THAT(Recorder::journal(),
              ElementsAre("ground:start", "crate:start", "crate:start", "crate:start"));
}

TEST_F(SceneLoaderTest, TemplatesAreCopiedWithCloneNamesOverridesAndTheirOwnReferences) {
  SceneLoader::registerScene(engine.scenes(), "Yard");
  ASSERT_TRUE(engine.scenes().loadScene("Yard")) << engine.scenes().lastError();
  std::vector<std::string> roots;
  for (SceneObject* root : engine.activeScene().roots())
    roots.push_back(root->name());
  // The roots are expected in this order, and the dump test below indexes its objects by it. A
  // copy without a name of its own takes the template's name with "(Clone)" added, while BigCrate
  // was named by the scene.
  EXPECT_THAT(roots, ElementsAre("Ground", "Crate(Clone)", "BigCrate", "Pallet(Clone)", "Boss"));

  struct Copy {
    std::string path;
    float speed;
    int32_t count;
  };
  // The template's own value, an instance's override, and the outer override winning over
  // the inner one (Pallet sets 2 and 2, the scene sets 3).
  for (const Copy& copy : std::vector<Copy>{{"Crate(Clone)", 1.0f, 0},
                                            {"BigCrate", 5.0f, 0},
                                            {"Pallet(Clone)/Crate(Clone)", 3.0f, 2}}) {
    SCOPED_TRACE(copy.path);
    SceneObject& root = at(copy.path);
    Everything& e = *root.getComponent<Everything>();
    // Overrides work field by field. For the crate in the pallet the scene changes only the speed,
    // from 2 to 3, so the count of 2 set by Pallet stays in force.
    EXPECT_EQ(e.speed, copy.speed);
    EXPECT_EQ(e.count, copy.count);
    EXPECT_EQ(e.label, "crate");
    EXPECT_EQ(root.tag(), "DinamicObject");
    EXPECT_EQ(root.node().localScale(), glm::vec3(1, 2, 1));
    EXPECT_EQ(e.other, &at(copy.path + "/Lid"));  // its own lid, not the first crate's
    EXPECT_EQ(e.anchor, &root.node());
  }
  // The position and the inactive lid belong to BigCrate alone: the lid of the other root crate,
  // copied from the same template, is still active.
  EXPECT_EQ(at("BigCrate").node().localPosition(), glm::vec3(0, 0, 5));
  EXPECT_FALSE(at("BigCrate/Lid").activeSelf());
  EXPECT_TRUE(at("Crate(Clone)/Lid").activeSelf());
  // Every crate copy has a lid with a Target, so this also shows that the reference went to the
  // lid of the crate nested in this pallet.
  EXPECT_EQ(everythingAt("Pallet(Clone)").any,
            at("Pallet(Clone)/Crate(Clone)/Lid").getComponent<Target>());
  // The scene reaches into copies by path.
  EXPECT_EQ(everythingAt("Boss").other, &at("BigCrate/Lid"));
  EXPECT_EQ(everythingAt("Boss").peer, &everythingAt("Pallet(Clone)/Crate(Clone)"));
}

// A scene hangs its own objects inside a copy (a gun in a template's hand): they are built
// from the scene's data, so their references are the scene's paths, and they get their hooks
// with the rest of the scene.
TEST_F(SceneLoaderTest, AnOverrideHangsTheScenesOwnChildrenInsideTheCopy) {
  // Handle ends up inside the copy but is written in the scene, so it names the lid "C/Lid",
  // starting from the scene's root. The bare "Lid" would not be found, as a case in the table of
  // bad data below shows.
  SceneLoader::registerSceneText(engine.scenes(), "Hung", R"({"objects": [
    {"name": "Boss", "components": [{"type": "Target"}]},
    {"template": "Crate", "name": "C", "overrides": [{"object": "Lid", "children": [
      {"name": "Handle", "components": [{"type": "Everything", "fields": {"other": "Boss",
        "anchor": "C/Lid"}}, {"type": "Recorder", "fields": {"label": "handle"}}]}]}]}
  ]})",
                                 "hung.json");
  ASSERT_TRUE(engine.scenes().loadScene("Hung")) << engine.scenes().lastError();
  Everything& handle = everythingAt("C/Lid/Handle");
  EXPECT_EQ(handle.other, &at("Boss"));
  EXPECT_EQ(handle.anchor, &at("C/Lid").node());
  EXPECT_EQ(at("C/Lid/Handle").node().parent(), &at("C/Lid").node());
  // The copy's own component comes before the child hung inside it, and both are created before
  // either is enabled. No frame has run, so there are no start hooks yet.
  EXPECT_THAT(Recorder::journal(),
              ElementsAre("crate:create", "handle:create", "crate:enable", "handle:enable"));
}

TEST_F(SceneLoaderTest, ATemplateFieldMakesCopiesInPlayWithTheirHooks) {
  SceneLoader::registerScene(engine.scenes(), "Yard");
  ASSERT_TRUE(engine.scenes().loadScene("Yard"));
  // This frame uses up the start hooks of the scene itself, so that the journal below holds only
  // those of the copy made in play.
  engine.advanceFrame(0.01f);
  Recorder::journal().clear();

  const TemplateRef& spawn = everythingAt("Boss").spawn;
  EXPECT_EQ(spawn.cloneName(), "Crate(Clone)");
  // The second argument is the parent node: the copy hangs under Boss and its path begins there.
  SceneObject& copy = spawn.instantiate(engine, &at("Boss").node());
  EXPECT_EQ(copy.path(), "Boss/Crate(Clone)");
  // The scene also has a root called "Crate(Clone)" with a lid. The reference must lead to the lid
  // of this new copy and not to that one.
  EXPECT_EQ(copy.getComponent<Everything>()->other, &at("Boss/Crate(Clone)/Lid"));
  // Create and enable have run by the time instantiate returns, while start waits for the next
  // frame.
  EXPECT_THAT(Recorder::journal(), ElementsAre("crate:create", "crate:enable"));
  engine.advanceFrame(0.01f);
  EXPECT_THAT(Recorder::journal(), ElementsAre("crate:create", "crate:enable", "crate:start"));

  const size_t objects = engine.objectCount();
  // Faulty parses as JSON and is accepted by Templates::add. It is refused only when a copy is
  // built, because a slash in a name would clash with the paths. Ghost fails earlier, since there
  // is no such template.
  Templates::add("Faulty", SceneFile::parse(R"({"children": [{"name": "a/b"}]})", "Faulty.json"));
  EXPECT_THROW(Templates::instantiate(engine, "Ghost"), SceneLoadError);
  EXPECT_THROW(Templates::instantiate(engine, "Faulty", &at("Boss").node()), SceneLoadError);
  // The count is compared after a full frame, so objects whose removal waits for the end of a
  // frame would be gone as well.
  engine.advanceFrame(0.01f);
  EXPECT_EQ(engine.objectCount(), objects);  // nothing of a failed copy stays
}

TEST_F(SceneLoaderTest, AMissingOrMalformedSceneFileIsRefusedWithItsPosition) {
  SceneLoader::registerScene(engine.scenes(), "Broken");
  SceneLoader::registerScene(engine.scenes(), "Absent");
  const std::string scenes = ORBEK_TEST_DATA "/scenes/scenes/";
  struct Case {
    const char* scene;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"Broken", scenes +
                          "Broken.json:4:32: malformed JSON: syntax error while parsing object - "
                          "unexpected string literal; expected '}'"},
           {"Absent", scenes + "Absent.json: no such file"}}) {
    // A new capture for each case, so the check below also proves that a refusal is logged exactly
    // once.
    testing::LogCapture log;
    EXPECT_FALSE(engine.scenes().loadScene(c.scene));
    EXPECT_EQ(engine.scenes().lastError(), c.message);
    EXPECT_THAT(log.lines(), ElementsAre("error: " + c.message));
  }
  EXPECT_THAT(Recorder::journal(), IsEmpty());
  EXPECT_EQ(engine.objectCount(), 0u);
}

// Objects put in front of every refused case: they must never get a hook.
constexpr const char* kWatcher =
    R"({"name": "Watcher", "components": [{"type": "Recorder", "fields": {"label": "watcher"}}]},
    {"name": "T", "components": [{"type": "Target"}]})";

// The two watcher objects take places 0 and 1, so the first object of a case is the third in the
// array. That is why messages about it say 'objects[2]' when they cannot use a name.
std::string sceneWith(const std::string& objects) {
  return std::string("{\"objects\": [") + kWatcher + ", " + objects + "]}";
}

// Builds a chain of objects from the inside out. For 3 levels the loop wraps the innermost object
// twice, and for 1 level it does not run at all.
std::string nested(int levels) {
  std::string entry = R"({"name": "n"})";
  for (int i = 1; i < levels; ++i)
    entry = R"({"name": "n", "children": [)" + entry + "]}";
  return entry;
}

TEST_F(SceneLoaderTest, BadSceneDataIsRefusedWholeWithThePlaceAndTheReason) {
  // Adding a template does not check its contents. The self-inclusion and the unknown component
  // come to light only when a scene uses these templates.
  Templates::add("Loop", SceneFile::parse(R"({"children": [{"template": "Loop"}]})", "Loop.json"));
  Templates::add("Faulty",
                 SceneFile::parse(R"({"components": [{"type": "Nope"}]})", "Faulty.json"));
  // The path of the deepest object still allowed: kMaxDepth names with a slash between each two.
  // The case that uses it nests one level more, and the message calls that extra object
  // 'children[0]' after this path.
  std::string deepPath = "n";
  for (int i = 1; i < SceneBuilder::kMaxDepth; ++i)
    deepPath += "/n";

  // The objects text may hold more than one entry, as in the ambiguous case, where a second "T"
  // joins the one from kWatcher. The message is compared whole.
  struct Case {
    std::string objects;
    std::string message;
  };
  // Both prefixes stop right after "fields": so that a case can supply the fields object. It must
  // then close the component, the component list and the object itself with }]}.
  const std::string e = R"({"name": "A", "components": [{"type": "Everything", "fields": )";
  const std::string needy = R"({"name": "A", "components": [{"type": "Needy", "fields": )";
  // Most messages give the object by its path, then the component and the field down to the array
  // index. An object is given by its place in the list when it has no name, and also for an
  // unknown key even if it has one. Errors inside a template start with the template's file and
  // end with the scene object that asked for the copy. The count of 3000000000 is refused because
  // a 32-bit int ends at 2147483647.
  const std::vector<Case> cases = {
      {R"({"name": "A", "components": [{"type": "Nope"}]})",
       "bad.json: object 'A': unknown component 'Nope'"},
      {e + R"({"sped": 1}}]})",
       "bad.json: object 'A', component 'Everything', field 'sped': unknown field"},
      {e + R"({"speed": "fast"}}]})",
       "bad.json: object 'A', component 'Everything', field 'speed': wrong type: expected float, "
       "got string \"fast\""},
      {e + R"({"fade": {"colorKeys": [{"time": 0, "color": [1, 0]}]}}}]})",
       "bad.json: object 'A', component 'Everything', field 'fade.colorKeys[0].color': wrong "
       "type: expected colour [r, g, b, a] or \"#RRGGBBAA\", got array of 2"},
      {e + R"({"mode": "Fast"}}]})",
       "bad.json: object 'A', component 'Everything', field 'mode': unknown member string "
       "\"Fast\" of enumeration Mode (Finish, CardBoard, none)"},
      {e + R"({"count": 3000000000}}]})",
       "bad.json: object 'A', component 'Everything', field 'count': out of range for int: "
       "3000000000"},
      {e + R"({"other": "Watcher/Nowhere"}}]})",
       "bad.json: object 'A', component 'Everything', field 'other': dangling reference: no "
       "object at 'Watcher/Nowhere'"},
      {e + R"({"peer": "Watcher"}}]})",
       "bad.json: object 'A', component 'Everything', field 'peer': dangling reference: no "
       "component 'Everything' on 'Watcher'"},
      {e + R"({"others": ["T", "Nowhere"]}}]})",
       "bad.json: object 'A', component 'Everything', field 'others[1]': dangling reference: no "
       "object at 'Nowhere'"},
      {e + R"({"other": "T"}}]}, {"name": "T"})",
       "bad.json: object 'A', component 'Everything', field 'other': ambiguous reference: 2 "
       "objects at 'T'"},
      {needy + R"({"all": []}}]})",
       "bad.json: object 'A', component 'Needy', field 'must': missing required reference"},
      {needy + R"({"must": "T", "all": ["T", null]}}]})",
       "bad.json: object 'A', component 'Needy', field 'all[1]': missing required reference"},
      {R"({"template": "Ghost"})", "bad.json: object 'objects[2]': unknown template 'Ghost'"},
      {e + R"({"spawn": "Ghost"}}]})",
       "bad.json: object 'A', component 'Everything', field 'spawn': unknown template 'Ghost'"},
      {e + R"({"spawn": "Faulty"}}]})",
       "bad.json: object 'A', component 'Everything', field 'spawn': template 'Faulty' cannot "
       "be built: Faulty.json: object 'Faulty(Clone)': unknown component 'Nope' (in template "
       "'Faulty')"},
      {R"({"template": "Faulty", "name": "F"})",
       "Faulty.json: object 'F': unknown component 'Nope' (in template 'Faulty' instantiated by "
       "bad.json, object 'F')"},
      {R"({"template": "Loop"})",
       "Loop.json: object 'Loop(Clone)/children[0]': template 'Loop' includes itself: Loop > "
       "Loop (in template 'Loop' instantiated by bad.json, object 'Loop(Clone)')"},
      {R"({"template": "Crate", "overrides": [{"object": "Lid", "component": "Everything"}]})",
       "bad.json: object 'Crate(Clone)/Lid': dangling reference: no component 'Everything' in "
       "the copy of template 'Crate'"},
      {R"({"template": "Crate", "overrides": [{"object": "Lid", "children": [{"name": "a/b"}]}]})",
       "bad.json: object 'Crate(Clone)/Lid/children[0]', field 'name': an object name cannot "
       "contain '/' (paths use it)"},
      {R"({"template": "Crate", "overrides": [{"object": "Lid", "children": [{"name": "H",
           "components": [{"type": "Everything", "fields": {"other": "Lid"}}]}]}]})",
       "bad.json: object 'Crate(Clone)/Lid/H', component 'Everything', field 'other': dangling "
       "reference: no object at 'Lid'"},
      {nested(SceneBuilder::kMaxDepth + 1),
       "bad.json: object '" + deepPath +
           "/children[0]': too deep nesting: more than 64 levels "
           "of objects"},
      {R"({"name": "A", "colour": 1})", "bad.json: object 'objects[2]': unknown key 'colour'"},
      {R"({"tag": "Player"})", "bad.json: object 'objects[2]': missing \"name\""},
      {R"({"name": "A", "transform": {"position": [0, "up", 0]}})",
       "bad.json: object 'A', field 'transform.position[1]': wrong type: expected float, got "
       "string \"up\""},
      {e + R"({"onClick": [{"object": "T", "component": "Target", "operation": "Fly"}]}}]})",
       "bad.json: object 'A', component 'Everything', field 'onClick[0]': no operation 'Fly' on "
       "Target"},
      {e + R"({"onClick": [{"object": "T", "component": "Target", "operation": "SetCount",
                 "argument": "x"}]}}]})",
       "bad.json: object 'A', component 'Everything', field 'onClick[0].argument': wrong type: "
       "expected int, got string \"x\""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].message);
    // Each pass registers the name "Bad" again, and the text registered last is the one that
    // loads. All cases share one engine, so anything left behind by one would also upset the
    // counts of the next.
    SceneLoader::registerSceneText(engine.scenes(), "Bad", sceneWith(cases[i].objects), "bad.json");
    EXPECT_FALSE(engine.scenes().loadScene("Bad"));
    EXPECT_EQ(engine.scenes().lastError(), cases[i].message);
    EXPECT_EQ(engine.objectCount(), 0u);          // nothing of the load remains...
    EXPECT_THAT(Recorder::journal(), IsEmpty());  // ...and no hook ran
  }
}

TEST_F(SceneLoaderTest, MalformedTextIsRefusedWithLineAndColumn) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : std::vector<Case>{
           {"{\"objects\": [\n  {\"name\": \"A\",}\n]}",
            "bad.json:2:16: malformed JSON: syntax error while parsing object key - unexpected "
            "'}'; expected string literal"},
           {"{\"objects\": [\n  {\"name\": \"A\", \"transform\": {\"scale\": [1e500, 1, 1]}}]}",
            "bad.json:2:41: malformed JSON: number overflow parsing '1e500'"},
           {"",
            "bad.json:1:1: malformed JSON: syntax error while parsing value - unexpected "
            "end of input; expected '[', '{', or a literal"}}) {
    SceneLoader::registerSceneText(engine.scenes(), "Bad", c.text, "bad.json");
    EXPECT_FALSE(engine.scenes().loadScene("Bad"));
    EXPECT_EQ(engine.scenes().lastError(), c.message);
  }
}

TEST_F(SceneLoaderTest, ADumpedSceneLoadsBackAsItWas) {
  SceneLoader::registerScene(engine.scenes(), "Yard");
  ASSERT_TRUE(engine.scenes().loadScene("Yard"));
  const nlohmann::json first = SceneDump::scene(engine.activeScene());
  // The dump is turned into text and registered as a scene of its own, so it passes through the
  // same parsing and building as a scene file.
  SceneLoader::registerSceneText(engine.scenes(), "Again", first.dump(), "again.json");
  ASSERT_TRUE(engine.scenes().loadScene("Again")) << engine.scenes().lastError();
  // Comparing two dumps cannot reveal something that both leave out, so the checks below look at
  // single values, both in the JSON and on the loaded object.
  EXPECT_EQ(SceneDump::scene(engine.activeScene()), first);
  EXPECT_EQ(first["objects"][0]["layer"], 9);
  EXPECT_FALSE(first["objects"][1].contains("layer"));  // the default layer is left out
  EXPECT_EQ(engine.activeScene().find("Ground")->layer(), 9);
  // Index 2 is BigCrate, after Ground and Crate(Clone). Its speed of 5 came from an override and
  // is dumped as a plain field value.
  EXPECT_EQ(first["objects"][2]["name"], "BigCrate");
  EXPECT_EQ(first["objects"][2]["components"][0]["fields"]["speed"], 5.0);
  // Index 4 is Boss. A reference to a component is dumped as the object's path together with the
  // component's type name.
  EXPECT_EQ(
      first["objects"][4]["components"][0]["fields"]["peer"],
      nlohmann::json({{"object", "Pallet(Clone)/Crate(Clone)"}, {"component", "Everything"}}));
}

}  // namespace
}  // namespace orbek
