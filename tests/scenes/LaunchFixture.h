#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BuildList.h"
#include "BuildSettings.h"
#include "GameComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/bodytracking/TrackingBackendFactory.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace orbek::testing {

// The game as a launch starts it, headless: the shipped content and build list, every
// component, the build's settings asset, and the tracker a test chose installed first.
class Launch {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  enum class Sound { None, Loopback, LoopbackWithoutLimiter };

  // `tracker` as the command line names it: "none" (phone mode) or "sim". The sound goes
  // nowhere, or into OpenAL's loopback device for a test that listens to the mix.
  explicit Launch(const std::string& tracker = "none",
                  HeadsetPlatform platform = HeadsetPlatform::CardBoard,
                  Sound sound = Sound::None) {
    bt::TrackingBackendOptions options;
    options.tracker = tracker;
    options.startupDelaySeconds = 0.0;
    std::string error;
    backend = bt::TrackingBackendFactory::install(options, error);
    EXPECT_TRUE(backend) << error;
    RenderSystem::useNull();
    if (sound == Sound::None)
      AudioSystem::useNullDevice(true);
    else
      AudioSystem::useLoopbackDevice(true, sound == Sound::Loopback);
    engine = std::make_unique<Engine>();
    engine->system<InputSystem>();
    engine->system<RenderSystem>();
    engine->system<AudioSystem>();
    engine->system<PhysicsWorld>();
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    registerGameComponents();
    EXPECT_TRUE(BuildSettings::select(platform, error)) << error;
    auto list = BuildList::read(ContentDirectory::get() / "build.json", error);
    EXPECT_TRUE(list) << error;
    build = *list;
    for (const std::string& name : build.scenes())
      SceneLoader::registerScene(engine->scenes(), name);
  }

  bool start() { return load(build.scenes().front()); }
  bool load(const std::string& scene) {
    const bool loaded = engine->scenes().loadScene(scene);
    EXPECT_TRUE(loaded) << engine->scenes().lastError();
    return loaded;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      engine->advanceFrame(kFrame);
  }
  // Frames until the named scene is the active one, at most `limit`; whether it came.
  bool framesUntilScene(const std::string& scene, int limit) {
    for (int i = 0; i < limit && sceneName() != scene; ++i)
      frames(1);
    return sceneName() == scene;
  }
  const std::string& sceneName() const { return engine->scenes().activeSceneName(); }
  SceneObject& object(const std::string& path) const {
    SceneObject* found = engine->activeScene().find(path);
    if (found == nullptr)
      found = engine->persistentScene().find(path);
    if (found == nullptr)
      throw std::runtime_error("no object " + path);
    return *found;
  }
  template <class T>
  T& component(const std::string& path) const {
    T* found = object(path).getComponent<T>();
    if (found == nullptr)
      throw std::runtime_error("no such component on " + path);
    return *found;
  }

  // The simulated sensor of a "sim" launch, else nullptr.
  bt::SimulatedSensor* sensor() const { return dynamic_cast<bt::SimulatedSensor*>(backend.get()); }

  std::shared_ptr<bt::TrackingBackend> backend;
  BuildList build;
  std::unique_ptr<Engine> engine;
};

}  // namespace orbek::testing
