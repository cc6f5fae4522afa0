#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/xr/ViewerProfile.h"

namespace orbek {

// Where the body tracking comes from on this run.
enum class TrackerSource { None, Simulated, Replay };

// The headset the run is built for: which settings asset the scenes get.
enum class HeadsetPlatform { CardBoard, Oculus };

// Where the simulated sensor stands (--sim-sensor HEIGHT,PITCH).
struct SimSensorPlacement {
  float height = 0.0f;  // metres above the floor
  float pitch = 0.0f;   // degrees down
};

// What the command line asked of this run of the game.
struct AppOptions {
  std::string scene;  // empty: the first scene of the build
  bool headless = false;
  bool autopilot = false;         // the game plays itself to the end of one run
  int runs = 1;                   // with the autopilot: runs played one after another
  std::optional<int64_t> steps;   // stop after this many frames
  std::optional<double> seconds;  // stop after this much game time
  uint32_t seed = 1;
  std::filesystem::path dataDir;     // empty: the user's data folder
  std::filesystem::path contentDir;  // empty: the content folder of the build
  TrackerSource tracker = TrackerSource::None;
  std::filesystem::path replayFile;  // with TrackerSource::Replay
  std::filesystem::path recordFile;  // empty: no recording
  int trackerInitFail = 0;           // 0: the start-up answers as the back end does
  std::filesystem::path screenshot;  // empty: no screenshot
  int64_t screenshotStep = 1;        // the frame the screenshot is taken after
  bool fps = false;                  // the frame-rate read-out in the view
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool stereo = true;      // the cardboard split-screen view; false: one view
  bool viewGiven = false;  // --view was on the command line: it also sets the game's VR mode
  std::optional<ViewerProfile> viewer;  // --viewer: kept for later runs; none: the stored one
  HeadsetPlatform platform = HeadsetPlatform::CardBoard;

  // With TrackerSource::Simulated; none: the sensor's own placement.
  std::optional<SimSensorPlacement> simSensor;
};

}  // namespace orbek
