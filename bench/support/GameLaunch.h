#pragma once

// The game scene as the game itself starts it, for benchmarks: the shipped content and build
// list, every game component, the cardboard settings asset, no body sensor (phone mode, the
// phone's gyroscope present) and the null sound device. The head is swept by a scripted
// gyroscope, so the gaze and the gun's aim move over the street as a player's would. Owns the
// engine and the tracking back end of the run.
#include <cmath>
#include <memory>
#include <string>

#include "BuildList.h"
#include "BuildSettings.h"
#include "GameComponents.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bodytracking/JavaStartupResponder.h"
#include "platform/bodytracking/TrackingBackend.h"
#include "platform/bodytracking/TrackingBackendFactory.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "world/WorldMoover.h"

namespace orbek::bench {

class GameLaunch {
 public:
  static constexpr const char* kGameScene = "Game";
  // The head's sweep: left and right, and a little up and down, like a player scanning the
  // street for targets.
  static constexpr float kSweepYawRate = 1.2f;    // rad/s at its fastest
  static constexpr float kSweepPitchRate = 0.3f;  // rad/s at its fastest
  static constexpr float kSweepPeriod = 4.0f;     // seconds for one sweep left and right

  // `gl`: draw with GLES into an off-screen window of `width` x `height` (else the null
  // renderer, which draws nothing).
  explicit GameLaunch(bool gl, int width = 1280, int height = 720) {
    // Benchmarks measure play, not the log: the game's info lines are not written.
    log::logger()->set_level(spdlog::level::err);
    Application::setDataFolder(std::filesystem::temp_directory_path() / "orbek-bench-data");
    bt::TrackingBackendOptions tracking;
    tracking.tracker = "none";
    tracking.startupDelayFrames = 1;
    tracking_ = bt::TrackingBackendFactory::install(tracking, error_);
    if (gl) {
      WindowSettings window;
      window.title = "ORBEK game benchmark";
      window.width = width;
      window.height = height;
      window.vsync = false;
      RenderSystem::useGl(window);
    } else {
      RenderSystem::useNull();
    }
    AudioSystem::useNullDevice(true);
    engine_ = std::make_unique<Engine>();
    engine_->system<InputSystem>();
    RenderSystem& render = engine_->system<RenderSystem>();
    engine_->system<AudioSystem>();
    engine_->system<PhysicsWorld>();
    if (gl && !render.usingGl())
      error_ = "no GLES 3.0 context: " + render.glError();
    if (!gl)
      render.setDrawEveryFrame(false);  // nobody watches a headless run
    render.setStereo(true);
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    registerGameComponents();
    if (error_.empty())
      BuildSettings::select(HeadsetPlatform::CardBoard, error_);
    if (error_.empty())
      if (auto list = BuildList::read(ContentDirectory::get() / "build.json", error_))
        for (const std::string& name : list->scenes())
          SceneLoader::registerScene(engine_->scenes(), name);
    Input::injectSupportsGyroscope(true);
  }

  // Empty when the launch is ready; else why not.
  const std::string& error() const { return error_; }
  Engine& engine() { return *engine_; }

  // Loads the game scene afresh; false (with error()) when it does not load.
  bool loadGame() {
    if (!engine_->scenes().loadScene(kGameScene)) {
      error_ = engine_->scenes().lastError();
      return false;
    }
    mover_ = WorldMoover::localWM;
    return true;
  }

  // One frame of play: the head's sweep for it, the tracking start-up's answer, the frame.
  void frame(float seconds) {
    sweepHead(seconds);
    if (bt::JavaStartupResponder* startup = tracking_->startupResponder())
      startup->advanceFrame();
    engine_->advanceFrame(seconds);
  }

  // The game left its scene or reloaded it by itself (a finish, a crash, an arrest).
  bool sceneChanged() const {
    return engine_->scenes().activeSceneName() != kGameScene || WorldMoover::localWM != mover_;
  }

 private:
  void sweepHead(float seconds) {
    clock_ += seconds;
    const float phase = 2.0f * 3.14159265f * clock_ / kSweepPeriod;
    GyroscopeReading reading;
    reading.rotationRateUnbiased = {kSweepPitchRate * std::sin(2.0f * phase),
                                    kSweepYawRate * std::cos(phase), 0.0f};
    reading.rotationRate = reading.rotationRateUnbiased;
    Input::injectGyroscope(reading);
  }

  std::string error_;
  std::shared_ptr<bt::TrackingBackend> tracking_;
  std::unique_ptr<Engine> engine_;
  WorldMoover* mover_ = nullptr;
  float clock_ = 0.0f;
};

}  // namespace orbek::bench
