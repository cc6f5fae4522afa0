#include "GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <SDL2/SDL.h>

#include "Autopilot.h"
#include "BuildList.h"
#include "BuildSettings.h"
#include "CommandLine.h"
#include "GameComponents.h"
#include "SimulatedBodyDriver.h"
#include "ViewerChoice.h"

#include "platform/app/Application.h"
#include "platform/app/DataFolderLock.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/bodytracking/JavaStartupResponder.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/bodytracking/TrackingBackendFactory.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/Window.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/PointerSystem.h"
#include "sandbox/ControlsHint.h"
#include "services/GiveFps.h"
#include "settings/ORBEKData.h"
#include "tracking/TrackingManager.h"

namespace orbek {
namespace {

bool hasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// A display SDL can open a window on: X11, Wayland, or a driver chosen by the caller (the
// offscreen one needs no display at all).
bool displayPresent() {
  return hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY") || hasEnv("SDL_VIDEODRIVER");
}

// Whether SDL reaches the display the environment names. SDL falls back to its offscreen
// driver when it finds none; that counts only when it was asked for by name.
bool displayUsable(std::string& why) {
  const std::string driver = Window::videoDriver(&why);
  if (driver.empty())
    return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver == "offscreen" && (asked == nullptr || std::string(asked) != "offscreen")) {
    why = "SDL reaches no display, only its offscreen driver";
    return false;
  }
  return true;
}

// The --tracker choice as the back-end factory names it.
std::string trackerName(const AppOptions& options) {
  switch (options.tracker) {
    case TrackerSource::Simulated:
      return "sim";
    case TrackerSource::Replay:
      return bt::TrackingBackendFactory::kReplayPrefix + options.replayFile.string();
    case TrackerSource::None:
      break;
  }
  return "none";
}

// Whether --record names the file --tracker replay: plays, however it is named (another
// spelling of the path, a symbolic or a hard link): recording there would replace the
// player's recording with the run's copy of it.
bool recordsOntoTheReplay(const AppOptions& options) {
  if (options.tracker != TrackerSource::Replay || options.recordFile.empty())
    return false;
  std::error_code ec;
  return std::filesystem::equivalent(options.replayFile, options.recordFile, ec);
}

}  // namespace

GameApp::GameApp(AppOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

GameApp::~GameApp() = default;

int GameApp::run() {
  if (!chooseDisplay())
    return 1;
  setUpApplication();
  if (!setUpTracking())
    return CommandLine::kUsageError;
  if (!setUpEngine())
    return 1;
  if (const int code = loadStartScene(); code != 0)
    return code;
  bool ok = runLoop();
  if (!loadFailure_.empty()) {
    err_ << "orbek: " << loadFailure_ << std::endl;
    ok = false;
  }
  autopilot_.reset();
  simDriver_.reset();
  engine_.reset();
  bt::Tracker::setRecorder(nullptr);  // closes a recording cleanly
  return ok ? 0 : 1;
}

// Decides between a window and the headless simulation, and says which on the first line.
// A screenshot without a display is still drawn for real, by the offscreen video driver.
bool GameApp::chooseDisplay() {
  if (options_.headless) {
    out_ << "orbek: running the headless simulation (--headless)" << std::endl;
  } else if (std::string why; displayPresent() && !displayUsable(why)) {
    // A display named by the environment that cannot be reached (a stale DISPLAY).
    out_ << "orbek: the display cannot be used (" << why << "), running the headless simulation"
         << std::endl;
    options_.headless = true;
  } else if (!displayPresent()) {
    if (options_.screenshot.empty()) {
      out_ << "orbek: no display found, running the headless simulation" << std::endl;
      options_.headless = true;
    } else {
      out_ << "orbek: no display found, drawing off screen for the screenshot" << std::endl;
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
  }
  windowed_ = !options_.headless;
  // A headless run draws nothing, unless it is asked for a picture: then it draws with GL off
  // screen (no window shows), so the picture is of the scene and not of the clear colour.
  drawsWithGl_ = windowed_ || !options_.screenshot.empty();
  if (options_.headless && drawsWithGl_) {
    out_ << "orbek: drawing off screen for the screenshot" << std::endl;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  if (options_.autopilot && !options_.steps && !options_.seconds)
    options_.seconds = kDefaultAutopilotSeconds * std::max(options_.runs, 1);
  if (options_.headless && !options_.steps && !options_.seconds)
    options_.seconds = kDefaultHeadlessSeconds;
  return true;
}

// Two games saving into one folder would each write back the records they read, losing the
// other's: the first holds the folder, a second reads the stored values and saves nothing. A
// folder that cannot be used is said here once, not at every save.
void GameApp::holdDataFolder(const std::filesystem::path& folder) {
  dataLock_ = std::make_unique<DataFolderLock>(folder);
  Application::setDataFolderWritable(!dataLock_->heldElsewhere());
  if (dataLock_->held()) {
    Application::setDataFolder(folder);
    return;
  }
  if (dataLock_->heldElsewhere()) {
    Application::setDataFolder(folder);
  } else {
    Application::setDataFolder({});  // the stored values live in this process's memory
  }
  err_ << "orbek: " << dataLock_->problem() << "; playing without saving" << std::endl;
}

void GameApp::setUpApplication() {
  holdDataFolder(options_.dataDir.empty() ? Application::defaultDataFolder() : options_.dataDir);
  Application::setPlatform(windowed_ ? RuntimePlatform::LinuxPlayer : RuntimePlatform::Headless);
  Application::setOpenURLMode(windowed_ ? OpenURLMode::Launch : OpenURLMode::Record);
  Random::setSeed(options_.seed);
  GiveFps::ShowReadings = options_.fps;
  // The game's own VR mode (the menu's VR ON / OFF, stored) chooses the split screen or one
  // view; a view asked for on the command line sets it, as that button would.
  if (options_.viewGiven && ORBEKData::vrMode() != options_.stereo)
    ORBEKData::vrMode(options_.stereo);
}

// The body tracking behind the SDK: none, the simulated person or a recorded stream, and the
// recorder of --record.
bool GameApp::setUpTracking() {
  if (recordsOntoTheReplay(options_)) {
    err_ << "orbek: will not record onto " << options_.recordFile.string()
         << ": it is the recording being replayed (--tracker replay:"
         << options_.replayFile.string() << "); record to another file" << std::endl;
    return false;
  }
  bt::TrackingBackendOptions tracking;
  tracking.tracker = trackerName(options_);
  tracking.recordFile = options_.recordFile;
  tracking.startupFailureId = options_.trackerInitFail;
  if (options_.simSensor) {
    tracking.sim.sensorHeight = options_.simSensor->height;
    tracking.sim.sensorPitch = options_.simSensor->pitch;
  }
  if (!windowed_)
    tracking.startupDelayFrames = kHeadlessStartupFrames;
  std::string error;
  tracking_ = bt::TrackingBackendFactory::install(tracking, error);
  if (!tracking_) {
    err_ << "orbek: " << error << std::endl;
    return false;
  }
  return true;
}

bool GameApp::setUpEngine() {
  if (drawsWithGl_) {
    WindowSettings window;
    window.width = options_.width;
    window.height = options_.height;
    window.fullscreen = options_.fullscreen;
    RenderSystem::useGl(window);
  } else {
    RenderSystem::useNull();
  }
  AudioSystem::useNullDevice(!windowed_);

  engine_ = std::make_unique<Engine>();
  auto& input = engine_->system<InputSystem>();
  auto& render = engine_->system<RenderSystem>();
  engine_->system<AudioSystem>();
  SoundBank::standard().prepareAll();  // every clip is made once, before the first frame
  engine_->system<PhysicsWorld>();

  if (windowed_ && !render.usingGl()) {
    err_ << "orbek: cannot open the window: " << render.glError() << "\n"
         << "orbek: run with --headless to play without a window" << std::endl;
    return false;
  }
  if (drawsWithGl_ && !render.usingGl()) {
    // Without GL the picture would be the sky's clear colour only, which is no screenshot.
    err_ << "orbek: cannot draw the screenshot off screen: " << render.glError() << std::endl;
    return false;
  }
  if (!drawsWithGl_) {
    render.setScreenSize(options_.width, options_.height);
    render.setDrawEveryFrame(false);
  }
  render.setStereo(options_.stereo);
  render.setViewer(ViewerChoice::choose(options_.viewer, err_));
  choosePointers();
  auto* sim = dynamic_cast<bt::SimulatedSensor*>(tracking_.get());
  if (options_.autopilot) {
    // The autopilot holds the phone and moves the person; the desktop's stand-ins stay out.
    input.setStandInsEnabled(false);
    autopilot_ = std::make_unique<Autopilot>(*engine_, sim);
    autopilot_->playRuns(options_.runs);
    return true;
  }
  input.setStandInsEnabled(windowed_);
  if (sim != nullptr && windowed_)
    simDriver_ = std::make_unique<SimulatedBodyDriver>(*sim, input);
  return true;
}

// Registers the scenes of the build and loads the one to start with. A scene that cannot be
// loaded ends the run with the loader's message (file, place and reason).
int GameApp::loadStartScene() {
  ContentDirectory::set(options_.contentDir.empty() ? std::filesystem::path(ORBEK_CONTENT_DIR)
                                                    : options_.contentDir);
  std::string error;
  auto build = BuildList::read(ContentDirectory::get() / "build.json", error);
  if (!build) {
    err_ << "orbek: " << log::printable(error) << std::endl;
    return 1;
  }
  const std::string scene = options_.scene.empty() ? build->scenes().front() : options_.scene;
  if (!build->contains(scene)) {
    err_ << "orbek: no scene named '" << log::printable(scene)
         << "' (the scenes are: " << log::printable(build->joined()) << ")" << std::endl;
    return CommandLine::kUsageError;
  }
  registerGameComponents();
  if (!BuildSettings::select(options_.platform, error)) {
    err_ << "orbek: " << error << std::endl;
    return 1;
  }
  ControlsHint::setHintText(CommandLine::controlsSummary());
  for (const std::string& name : build->scenes())
    SceneLoader::registerScene(engine_->scenes(), name);
  if (!engine_->scenes().loadScene(scene)) {
    err_ << "orbek: cannot load scene '" << scene
         << "': " << log::printable(engine_->scenes().lastError()) << std::endl;
    return 1;
  }
  if (scene != build->scenes().front())
    sayWhenTheSensorWaitsForTheLaunch(scene);
  endTheRunWhenALoadFails();
  return 0;
}

// Every load after the first moves the player on (into the ride, back to the menu, a restart):
// one that fails leaves the game where nothing more happens, so the run ends with the reason.
void GameApp::endTheRunWhenALoadFails() {
  engine_->scenes().addFailedHandler([this](const std::string& name, const std::string& error) {
    if (loadFailure_.empty())
      loadFailure_ = "cannot load scene '" + name + "': " + error + "; the game cannot go on";
  });
}

// The body tracking starts with the game's launch ("Awake", after the consent, holds the tracking
// manager and the menu calibrates the player); a run started at a later scene plays in phone mode,
// which a player who asked for a tracker would not guess.
void GameApp::sayWhenTheSensorWaitsForTheLaunch(const std::string& scene) {
  if (options_.tracker == TrackerSource::None ||
      engine_->findComponent<TrackingManager>() != nullptr)
    return;
  out_ << "orbek: the sensor starts with the game's launch; '" << scene
       << "' plays in phone mode (leave out --scene to play with the sensor)" << std::endl;
}

bool GameApp::runLoop() {
  int64_t frames = 0;
  const auto wallStart = std::chrono::steady_clock::now();
  lastTicks_ = SDL_GetPerformanceCounter();
  while (!finished(frames)) {
    if (waitInBackground())
      continue;
    choosePointers();
    if (bt::JavaStartupResponder* startup = tracking_->startupResponder())
      startup->advanceFrame();
    const float frameSeconds = nextFrameSeconds();
    if (autopilot_)
      autopilot_->beforeFrame(frameSeconds);
    engine_->advanceFrame(frameSeconds);
    if (autopilot_) {
      autopilot_->afterFrame();
      printAutopilotReport();
    }
    ++frames;
    if (!options_.screenshot.empty() && frames == options_.screenshotStep) {
      if (!takeScreenshot())
        return false;
      if (!options_.steps && !options_.seconds)
        break;  // a screenshot run ends once the picture is taken
    }
  }
  if (!options_.screenshot.empty() && !screenshotTaken_) {
    err_ << "orbek: the run ended after " << frames << " frames, before the screenshot at frame "
         << options_.screenshotStep << std::endl;
    return false;
  }
  lastLoop_ = {frames, Time::time(),
               std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count()};
  out_ << "orbek: " << frames << " frames, " << Time::time() << " s of game time" << std::endl;
  if (autopilot_ && loadFailure_.empty())
    printAutopilotSummary();
  return true;
}

// Each run's summary as it ends, and where the autopilot was after waiting in the menu.
void GameApp::printAutopilotReport() {
  for (const std::string& line : autopilot_->takeReport())
    out_ << "orbek: autopilot: " << line << std::endl;
}

void GameApp::printAutopilotSummary() {
  printAutopilotReport();
  if (!autopilot_->finishedRuns()) {
    if (Application::quitRequested())  // Back in the menu, or the window closed
      out_ << "orbek: autopilot: the game quit after " << autopilot_->runsEnded() << " of "
           << options_.runs << (options_.runs > 1 ? " runs" : " run") << " had ended" << std::endl;
    else if (options_.runs > 1)
      out_ << "orbek: autopilot: the runs did not all end within the time limit ("
           << autopilot_->runsEnded() << " of " << options_.runs << " ended)" << std::endl;
    else
      out_ << "orbek: autopilot: the run did not end within the time limit" << std::endl;
    if (!autopilot_->runOver())
      for (const std::string& line : autopilot_->summary())
        out_ << "orbek: autopilot: " << line << std::endl;
  }
  const double gameSeconds = lastLoop_.gameSeconds;
  const double wallSeconds = lastLoop_.wallSeconds;
  out_ << "orbek: autopilot: " << wallSeconds << " s of wall time";
  if (wallSeconds > 0.0)
    out_ << " (" << gameSeconds / wallSeconds << "x real time)";
  out_ << std::endl;
}

// A window that lost the focus holds the game still (no frames, no game time) unless the game
// asked to run in the background; its events are still read, so focus coming back resumes it
// and closing the window quits. True while held.
bool GameApp::waitInBackground() {
  if (!windowed_ || !Application::isPaused() || Application::runInBackground())
    return false;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, kBackgroundWaitMilliseconds))
    engine_->system<InputSystem>().handleEvent(event);
  lastTicks_ = SDL_GetPerformanceCounter();  // the time away is not a frame
  return true;
}

// In a window, the gaze while the mouse turns the head (the pointer captured): the player aims
// with the centre of the view then. With the pointer let go (Tab), the mouse points instead, in
// the split view as in the single one (a click on either eye's half reaches what it shows).
// Without a window nobody moves a mouse: the gaze in the split view.
void GameApp::choosePointers() {
  if (autopilot_) {
    engine_->system<PointerSystem>().usePointersForView(true);  // the autopilot gazes
    return;
  }
  const bool gazes =
      windowed_ ? engine_->system<InputSystem>().standIns().pointerCaptured() : options_.stereo;
  engine_->system<PointerSystem>().usePointersForView(gazes);
}

bool GameApp::finished(int64_t frames) const {
  if (Application::quitRequested() || !loadFailure_.empty())
    return true;
  if (autopilot_ && autopilot_->finishedRuns())
    return true;
  if (options_.steps && frames >= *options_.steps)
    return true;
  if (options_.seconds && Time::time() >= *options_.seconds)
    return true;
  return false;
}

// A folder that is not there yet is made, as a player naming a new one expects; a mistyped
// name must not go unnoticed, so the run says it made it.
bool GameApp::takeScreenshot() {
  auto& render = engine_->system<RenderSystem>();
  const std::string path = options_.screenshot.string();
  const std::filesystem::path folder = options_.screenshot.parent_path();
  std::error_code error;
  const bool newFolder = !folder.empty() && !std::filesystem::exists(folder, error);
  if (!render.captureScreenshot(path)) {
    err_ << "orbek: could not write the screenshot to " << path << std::endl;
    return false;
  }
  screenshotTaken_ = true;
  if (newFolder)
    out_ << "orbek: made the folder " << folder.string() << " for the screenshot" << std::endl;
  out_ << "orbek: screenshot written to " << path << std::endl;
  return true;
}

// Headless frames are all alike, so runs repeat exactly; a window runs on real time and is
// held to about 60 frames a second when the display does not wait for its refresh.
float GameApp::nextFrameSeconds() {
  if (!windowed_)
    return kHeadlessFrameSeconds;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t now = SDL_GetPerformanceCounter();
  double elapsed = static_cast<double>(now - lastTicks_) / frequency;
  if (elapsed < kHeadlessFrameSeconds) {
    SDL_Delay(static_cast<uint32_t>((kHeadlessFrameSeconds - elapsed) * 1000.0));
    now = SDL_GetPerformanceCounter();
    elapsed = static_cast<double>(now - lastTicks_) / frequency;
  }
  lastTicks_ = now;
  return static_cast<float>(elapsed);
}

}  // namespace orbek
