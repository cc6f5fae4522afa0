#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "AppOptions.h"

namespace orbek {

class Autopilot;
class DataFolderLock;
class Engine;
class SimulatedBodyDriver;
namespace bt {
class TrackingBackend;
}

// One run of the game: picks the window or the headless simulation, wires the engine's
// systems and the game's components, loads the first scene and runs the loop until the
// player quits, the window closes, or the asked number of frames or seconds has passed.
class GameApp {
 public:
  // `out` gets the run's own report lines (the headless notice is always the first).
  GameApp(AppOptions options, std::ostream& out, std::ostream& err);
  ~GameApp();

  // The process exit code: 0 after a clean run, 1 when the game could not start or finish
  // (a scene it had to load could not be),
  // 2 when a file the command line names cannot be used (a replay or record file).
  int run();

  // The frame loop of the last run: its frames, the game time they played and the wall time
  // they took (the start-up before the first frame left out: the sounds made, the first scene
  // loaded).
  struct LoopFigures {
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
  };
  const LoopFigures& lastLoop() const { return lastLoop_; }

  // Without --steps or --seconds a headless run lasts this long in game time.
  static constexpr double kDefaultHeadlessSeconds = 10.0;
  // Without --steps or --seconds an autopilot run gives up after this much game time (for
  // each of its --runs).
  static constexpr double kDefaultAutopilotSeconds = 300.0;
  // Length of one headless frame (the game's target frame rate).
  static constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
  // Frames after which a headless run's tracking start-up is answered (the 50 ms a sensor
  // takes, in frames), so that the run repeats exactly.
  static constexpr int kHeadlessStartupFrames = 3;
  // How long a window in the background sleeps between looks at its events.
  static constexpr int kBackgroundWaitMilliseconds = 100;

 private:
  bool chooseDisplay();
  void setUpApplication();
  void holdDataFolder(const std::filesystem::path& folder);
  bool setUpEngine();
  bool setUpTracking();
  int loadStartScene();
  void sayWhenTheSensorWaitsForTheLaunch(const std::string& scene);
  void endTheRunWhenALoadFails();
  bool runLoop();
  bool waitInBackground();
  bool finished(int64_t frames) const;
  void choosePointers();
  bool takeScreenshot();
  float nextFrameSeconds();
  void printAutopilotReport();
  void printAutopilotSummary();

  AppOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  bool windowed_ = false;
  // Draws with GL: in a window, or off screen for a headless run's screenshot.
  bool drawsWithGl_ = false;
  bool screenshotTaken_ = false;
  uint64_t lastTicks_ = 0;
  LoopFigures lastLoop_;
  // Held from start-up to exit: another game on the same folder plays without saving.
  std::unique_ptr<DataFolderLock> dataLock_;
  // Why a load after the start failed (empty while none has).
  std::string loadFailure_;
  std::shared_ptr<bt::TrackingBackend> tracking_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SimulatedBodyDriver> simDriver_;
  std::unique_ptr<Autopilot> autopilot_;
};

}  // namespace orbek
