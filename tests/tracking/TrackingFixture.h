#pragma once

#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "tracking/ScriptedBackend.h"
#include "tracking/TrackingLoader.h"
#include "tracking/TrackingManager.h"

namespace orbek::testing {

// A headless engine with input, the scripted sensor behind the tracker, and start-up waits
// that pass without real time.
class TrackingFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  TrackingFixture() : backend(std::make_shared<ScriptedBackend>()) {
    engine.system<InputSystem>();
    TrackingLoader::setPollSleep(passPollInterval);
    bt::Tracker::setBackend(backend);
  }

  // A manager set up by `configure` before its creation hook runs, as a scene sets it.
  TrackingManager& addManager(const std::function<void(TrackingManager&)>& configure = {}) {
    SceneObject& object = engine.createObject("Tracking");
    object.setActive(false);
    auto* manager = object.addComponent<TrackingManager>();
    if (configure)
      configure(*manager);
    object.setActive(true);
    return *manager;
  }

  // Frames go on until the start-up worker's result has been taken up (or it gave up).
  void advanceUntil(const std::function<bool()>& done) {
    while (!done()) {
      engine.advanceFrame(kFrame);
      std::this_thread::yield();
    }
  }

  void frame(ScriptedFrame scripted = {}) {
    backend->queue(std::move(scripted));
    engine.advanceFrame(kFrame);
  }

  LogCapture log;
  std::shared_ptr<ScriptedBackend> backend;
  Engine engine;
};

}  // namespace orbek::testing
