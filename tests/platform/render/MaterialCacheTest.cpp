/*
 * Loads small scenes from JSON text and checks when renderers end up holding the same material
 * object, and what that does to the number of draw calls. A test describes its objects with box()
 * or a template and passes them to load(), which adds a camera and replaces the previous scene;
 * renderer() then finds the results by object name. Stereo rendering draws everything once per
 * eye, so one batch counts as 2 calls and two batches as 4. Later tests change a renderer's
 * material in code and watch looks leave the cache.
 */
#include "platform/render/MaterialCache.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"

namespace orbek {
namespace {

// Boxes whose materials come from scene data, seen by one camera: equal looks are drawn as
// instances of one material, and a renderer's own change stays on that renderer.
class MaterialCacheTest : public ::testing::Test {
 protected:
  // The scene text names its components by type, so the render components must be registered
  // before the first load.
  MaterialCacheTest() { registerRenderComponents(); }

  // The material is pasted in as raw JSON, so a caller can pass an object or the word null.
  static std::string box(const std::string& name, float x, const std::string& material) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, 0]}, "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": )" +
           material + "}}]}";
  }

  // Takes one or more objects joined by commas; an empty string would leave a trailing comma in
  // the array. A failed assertion here returns from this helper only, and the calling test carries
  // on.
  void load(const std::string& objects) {
    const std::string eye =
        R"({"name": "Eye", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]})";
    SceneLoader::registerSceneText(engine.scenes(), "Boxes",
                                   R"({"objects": [)" + eye + "," + objects + "]}", "boxes.json");
    ASSERT_TRUE(engine.scenes().loadScene("Boxes")) << engine.scenes().lastError();
  }

  // Neither lookup is checked, so the path must name a loaded object that has a MeshRenderer.
  MeshRenderer& renderer(const std::string& path) {
    return *engine.findObject(path)->getComponent<MeshRenderer>();
  }

  int stereoDrawCalls() {
    render.setStereo(true);
    render.render();
    return render.lastFrameStats().drawCalls;
  }

  Engine engine;
  // Initialised from the engine, so it must stay declared after it.
  RenderSystem& render = engine.system<RenderSystem>();
};

TEST_F(MaterialCacheTest, RenderersShareAMaterialExactlyWhenTheirDataDescribeTheSameLook) {
  const std::string red = R"({"name": "Paint", "color": [1, 0, 0]})";
  struct Case {
    const char* name;
    std::string second;
    bool shared;
    // What splits a call is any difference beyond colour and name. Writing _Outline as 0 counts as
    // one too, since the data are compared by the keys present and not by their effect.
    int stereoCalls;  // another colour or name is still drawn in the same call
  } cases[] = {
      {"the same keys", red, true, 2},
      {"another colour", R"({"name": "Paint", "color": [1, 0, 0.01]})", false, 2},
      {"another name", R"({"name": "Enamel", "color": [1, 0, 0]})", false, 2},
      {"a texture", R"({"name": "Paint", "color": [1, 0, 0], "texture": "windows"})", false, 4},
      {"a texture scale", R"({"name": "Paint", "color": [1, 0, 0], "textureScale": [2, 1]})", false,
       4},
      {"a float property set to its default",
       R"({"name": "Paint", "color": [1, 0, 0], "floats": {"_Outline": 0}})", false, 4},
      {"an emission colour",
       R"({"name": "Paint", "color": [1, 0, 0], "colors": {"_EmissionColor": [1, 1, 1]}})", false,
       4},
      {"unlit", R"({"name": "Paint", "color": [1, 0, 0], "unlit": true})", false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(box("A", -1, red) + "," + box("B", 1, c.second));
    EXPECT_EQ(renderer("A").material() == renderer("B").material(), c.shared);
    // Holds for a material with a single user as well: the mark says it came from scene data, not
    // that others hold it.
    EXPECT_TRUE(renderer("A").material()->sharedLook());
    EXPECT_EQ(stereoDrawCalls(), c.stereoCalls);
  }
}

TEST_F(MaterialCacheTest, TemplateCopiesShareTheirLookUnlessAnOverrideChangesIt) {
  // Must be added before load(), because the scene refers to the template by name.
  Templates::add("Crate", SceneFile::parse(R"({"components": [{"type": "MeshRenderer",
      "fields": {"mesh": "Box", "material": {"name": "Crate", "color": [0.6, 0.4, 0.2]}}}]})",
                                           "Crate.json"));
  load(R"({"template": "Crate", "name": "C1", "transform": {"position": [-2, 0, 0]}},
          {"template": "Crate", "name": "C2", "transform": {"position": [0, 0, 0]}},
          {"template": "Crate", "name": "Painted", "transform": {"position": [2, 0, 0]},
           "overrides": [{"component": "MeshRenderer", "fields": {
             "material": {"color": [0, 0, 1]}}}]},
          )" +
       box("Loose", 4, R"({"name": "Crate", "color": [0.6, 0.4, 0.2]})"));
  EXPECT_EQ(renderer("C1").material(), renderer("C2").material());
  // Loose spells out the template's material by hand and still gets the same object: only the
  // resulting data count, not where they came from.
  EXPECT_EQ(renderer("C1").material(), renderer("Loose").material());
  EXPECT_NE(renderer("C1").material(), renderer("Painted").material());
  // The override names only the colour, so the template's other keys remain.
  EXPECT_EQ(renderer("Painted").material()->name(), "Crate");
  EXPECT_EQ(renderer("C1").material()->color(), (Color{0.6f, 0.4f, 0.2f, 1.0f}));
  EXPECT_EQ(stereoDrawCalls(), 2);  // the painted crate only changes colour: one call an eye
  // Four boxes seen by two eyes.
  EXPECT_EQ(render.lastFrameStats().instances, 8);
}

TEST_F(MaterialCacheTest, ARenderersOwnChangeTakesItsOwnCopyOnceAndLeavesTheOthersAlone) {
  const std::string grey = R"({"name": "Stone", "color": [0.5, 0.5, 0.5]})";
  load(box("A", -2, grey) + "," + box("B", 0, grey) + "," + box("C", 2, grey));
  // Taken from B before A changes, as the reference for what must stay untouched.
  const auto shared = renderer("B").material();
  ASSERT_EQ(stereoDrawCalls(), 2);

  Material& own = renderer("A").ownMaterial();
  own.setFloat(Material::kOutline, 1.0f);
  EXPECT_EQ(&renderer("A").ownMaterial(), &own);  // copied on the first change only
  EXPECT_FALSE(own.sharedLook());
  EXPECT_EQ(own.name(), "Stone");
  EXPECT_EQ(own.color(), shared->color());
  EXPECT_EQ(renderer("B").material(), shared);
  EXPECT_EQ(renderer("C").material(), shared);
  EXPECT_FALSE(shared->hasFloat(Material::kOutline));
  // A's outline needs a call of its own while B and C still share one, which makes two calls for
  // each eye.
  EXPECT_EQ(stereoDrawCalls(), 4);
}

TEST_F(MaterialCacheTest, AMaterialGivenInCodeStaysSharedOnPurposeAndNoneBecomesPlainWhite) {
  load(box("A", -2, "null") + "," + box("B", 0, "null") + "," + box("C", 2, "null"));
  auto paint = std::make_shared<Material>(Color::green());
  renderer("A").setMaterial(paint);
  renderer("B").setMaterial(paint);
  // A material set in code is not a shared look, so no copy is made and the red reaches B as well.
  renderer("A").ownMaterial().setColor(Color::red());
  EXPECT_EQ(renderer("B").material()->color(), Color::red());
  EXPECT_EQ(renderer("A").material(), paint);

  // C has no material to copy, so one is created with the default name and kept on the renderer.
  renderer("C").ownMaterial().setColor(Color::blue());
  EXPECT_EQ(renderer("C").material()->color(), Color::blue());
  EXPECT_EQ(renderer("C").material()->name(), "Material");
}

TEST_F(MaterialCacheTest, ALookNoRendererUsesAnyMoreIsLetGo) {
  const std::string grey = R"({"name": "Stone", "color": [0.5, 0.5, 0.5]})";
  load(box("A", -2, grey) + "," + box("B", 0, grey) + "," +
       box("Lit", 2, R"({"name": "Lamp", "unlit": true})"));
  // Three renderers but two looks. The count is static, not tied to this engine, so materials
  // still held elsewhere in the process would add to it.
  EXPECT_EQ(MaterialCache::size(), 2u);
  engine.destroy(*engine.findObject("Lit"));
  // No frame is advanced here, so the pending destruction is carried out by hand before counting.
  engine.flushDestroyed();
  EXPECT_EQ(MaterialCache::size(), 1u);
  load(box("D", 0, grey));  // the scene is replaced, the grey look is taken up again
  EXPECT_EQ(MaterialCache::size(), 1u);
  EXPECT_TRUE(renderer("D").material()->sharedLook());
}

}  // namespace
}  // namespace orbek
