// Scene data of arbitrary bytes loaded with every component of the game, as a headless launch
// loads a scene (the shipped content folder and build settings, no sensor, no window, no
// sound card): the bytes as a scene, and as a template named "Fuzzed" copied alone into a
// scene. Whatever loads plays a third of a second. Nothing may crash, abort, leak or hang; a
// refusal is the usual outcome. The seeds are the shipped scenes and templates.
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "FuzzBody.h"
#include "FuzzSupport.h"
#include "GameComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bodytracking/TrackingBackendFactory.h"
#include "platform/core/ClassState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

namespace orbek::fuzz {

const char* const kBodyName = "game scene";

namespace {

// A third of a second at the game's frame rate: past the start hooks and the first physics
// steps, where most components first use what scene data gave them.
constexpr int kPlayedFrames = 20;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kCopyScene = R"({"objects": [{"template": "Fuzzed"}]})";

void prepareLaunch(std::string_view bytes) {
  registerGameClassState();
  ClassState::resetAll();
  bt::TrackingBackendOptions options;
  options.tracker = "none";
  options.startupDelaySeconds = 0.0;
  std::string error;
  if (!bt::TrackingBackendFactory::install(options, error))
    fail("cannot install the tracking stand-in");
  RenderSystem::useNull();
  AudioSystem::useNullDevice(true);
  ContentDirectory::set(ORBEK_CONTENT_DIR);
  registerGameComponents();
  if (!BuildSettings::select(HeadsetPlatform::CardBoard, error))
    fail("cannot select the build's settings asset");
  try {
    Templates::add("Fuzzed", SceneFile::parse(bytes, "Fuzzed.json"));
  } catch (const SceneLoadError&) {
    // Not JSON: "Fuzzed" stays unknown and only the scene is tried.
  }
}

}  // namespace

void runBody(std::string_view bytes) {
  quietLogUnlessAsked();
  prepareLaunch(bytes);
  {
    Engine engine;
    engine.system<InputSystem>();
    engine.system<RenderSystem>();
    engine.system<AudioSystem>();
    engine.system<PhysicsWorld>();
    SceneLoader::registerSceneText(engine.scenes(), "Fuzz", std::string(bytes), "fuzz.json");
    SceneLoader::registerSceneText(engine.scenes(), "Copy", kCopyScene, "copy.json");
    if (engine.scenes().loadScene("Fuzz") || engine.scenes().loadScene("Copy"))
      for (int i = 0; i < kPlayedFrames; ++i)
        engine.advanceFrame(kFrameSeconds);
  }
  ClassState::resetAll();
}

}  // namespace orbek::fuzz
