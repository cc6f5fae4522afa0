/*
 * Splits each input into an optional template and a scene, loads the scene into a new engine and
 * exercises what comes out. runBody hands the bytes to runSceneLoader, which has prepare reset the
 * class state and refill the templates, and lets play drive the scene if it loaded. Class state is
 * shared between runs, so it is reset both before the templates are added and after the engine is
 * gone.
 */
#include "SceneLoaderFuzz.h"

#include "FuzzBody.h"

#include <cstdlib>

#include <spdlog/sinks/null_sink.h>

#include "../platform/scene/ReflectedComponents.h"
#include "platform/core/ClassState.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneClassState.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Templates.h"

namespace orbek::fuzz {
namespace {

using testing::Everything;

constexpr std::string_view kTemplateSeparator = "\n---\n";

// Templates every input may name, besides "Fuzzed".
constexpr const char* kCrate = R"({
  "components": [{"type": "Everything", "fields": {"other": "Lid", "spawn": "Lid"}},
                 {"type": "Recorder"}],
  "children": [{"name": "Lid", "components": [{"type": "Target"}]}]})";
constexpr const char* kLid = R"({"components": [{"type": "Target"}]})";
constexpr const char* kPallet = R"({"children": [{"template": "Crate"}, {"template": "Crate",
  "name": "Second", "overrides": [{"component": "Everything", "fields": {"count": 2}}]}]})";

// Registration and reset come first, since the templates are added to the state the reset has just
// cleared. The three fixed templates are parsed outside the try, so a mistake in their text is not
// taken for a refused input.
void prepare(std::string_view templateText) {
  registerSceneClassState();
  ClassState::resetAll();
  testing::registerTestComponents();
  Templates::add("Crate", SceneFile::parse(kCrate, "Crate.json"));
  Templates::add("Lid", SceneFile::parse(kLid, "Lid.json"));
  Templates::add("Pallet", SceneFile::parse(kPallet, "Pallet.json"));
  try {
    Templates::add("Fuzzed", SceneFile::parse(templateText, "Fuzzed.json"));
  } catch (const SceneLoadError&) {
    // Not JSON: "Fuzzed" stays unknown.
  }
}

// What a game does with loaded data: clicks, copies of templates, a dump.
void play(Engine& engine) {
  engine.advanceFrame(0.02f);
  for (Everything* e : engine.findComponents<Everything>()) {
    e->Click();
    if (!e->spawn.empty()) {
      try {
        e->spawn.instantiate(engine, &e->node());
      } catch (const SceneLoadError&) {
        // Only a template that was never checked can fail here.
      }
    }
  }
  (void)SceneDump::scene(engine.activeScene()).dump();
  // Gives the copies and clicks made above a frame to run in.
  engine.advanceFrame(0.02f);
}

}  // namespace

void runSceneLoader(std::string_view bytes) {
  // Refusals are logged only when ORBEK_FUZZ_LOG is set (to see why an input was refused).
  static const bool quiet = [] {
    if (!std::getenv("ORBEK_FUZZ_LOG"))
      log::setSinks({std::make_shared<spdlog::sinks::null_sink_mt>()});
    return true;
  }();
  (void)quiet;
  std::string_view templateText;
  std::string_view sceneText = bytes;
  // The first separator decides: "A\n---\nB" has cut 1, so the template is "A" and the scene
  // starts at byte 6, "B". Further separators stay in the scene text; without one, all bytes are
  // the scene.
  if (const size_t cut = bytes.find(kTemplateSeparator); cut != std::string_view::npos) {
    templateText = bytes.substr(0, cut);
    sceneText = bytes.substr(cut + kTemplateSeparator.size());
  }
  prepare(templateText);
  {
    // The inner scope destroys the engine and its scene before the class state is reset below.
    Engine engine;
    SceneLoader::registerSceneText(engine.scenes(), "Fuzz", std::string(sceneText), "fuzz.json");
    if (engine.scenes().loadScene("Fuzz")) {
      if (std::getenv("ORBEK_FUZZ_LOG"))
        log::info("loaded");
      play(engine);
    }
  }
  ClassState::resetAll();
}

const char* const kBodyName = "scene loader";

void runBody(std::string_view bytes) {
  runSceneLoader(bytes);
}

}  // namespace orbek::fuzz
