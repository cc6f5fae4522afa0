#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "platform/bodytracking/SimulatedSensorControls.h"
#include "platform/input/DesktopStandIns.h"

namespace orbek {
namespace {

constexpr const char* kReplayPrefix = "replay:";

// --tracker none|sim|replay:FILE
std::string readTracker(const std::string& text, AppOptions& options) {
  if (text == "none") {
    options.tracker = TrackerSource::None;
  } else if (text == "sim") {
    options.tracker = TrackerSource::Simulated;
  } else if (text.rfind(kReplayPrefix, 0) == 0 && text.size() > std::string(kReplayPrefix).size()) {
    options.tracker = TrackerSource::Replay;
    options.replayFile = text.substr(std::string(kReplayPrefix).size());
  } else {
    return "must be none, sim or replay:FILE, not '" + text + "'";
  }
  return {};
}

// --view stereo|single
std::string readView(const std::string& text, AppOptions& options) {
  if (text == "stereo") {
    options.stereo = true;
  } else if (text == "single") {
    options.stereo = false;
  } else {
    return "must be stereo or single, not '" + text + "'";
  }
  return {};
}

// --platform cardboard|oculus
std::string readPlatform(const std::string& text, AppOptions& options) {
  if (text == "cardboard") {
    options.platform = HeadsetPlatform::CardBoard;
  } else if (text == "oculus") {
    options.platform = HeadsetPlatform::Oculus;
  } else {
    return "must be cardboard or oculus, not '" + text + "'";
  }
  return {};
}

// Counts and lengths: a finite number above (or from) `lowest`. Messages name the bound as
// a person writes it, never the largest double in full.
CLI::Validator finiteNumber(double lowest, bool lowestAllowed, const std::string& name) {
  return CLI::Validator(
      [lowest, lowestAllowed](std::string& text) -> std::string {
        errno = 0;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || std::isnan(value))
          return "must be a number, not '" + text + "'";
        if (std::isinf(value))
          return "must be a finite number, not '" + text + "'";
        std::ostringstream bound;
        bound << lowest;
        if (value < lowest || (!lowestAllowed && value == lowest))
          return (lowestAllowed ? "must be at least " : "must be more than ") + bound.str() +
                 ", not '" + text + "'";
        return {};
      },
      name, name);
}

const CLI::Validator kPositive = finiteNumber(0.0, false, "POSITIVE");
const CLI::Validator kNonNegative = finiteNumber(0.0, true, "NONNEGATIVE");

void defineOptions(CLI::App& app, AppOptions& options, std::string& trackerText,
                   std::string& viewText, std::string& platformText, int64_t& steps,
                   double& seconds) {
  app.add_option("--scene", options.scene, "Scene to start (default: the first of the build)");
  app.add_flag("--headless", options.headless, "Run the simulation without a window or sound");
  auto* autopilot = app.add_flag(
      "--autopilot", options.autopilot,
      "Play one run by itself (consent, calibration or gaze, the ride) and print how it "
      "ended: the outcome, score, record, counters, physics steps and wall time");
  app.add_option("--runs", options.runs,
                 "With --autopilot: play N runs one after another, back to the menu after each "
                 "(even runs leave the ride by Back 20 s in), waiting 10 s there without input "
                 "before pressing START; each run prints its own summary (default 1)")
      ->check(CLI::Range(1, 1000))
      ->needs(autopilot);
  app.add_option("--steps", steps, "Stop after N frames")->check(kNonNegative);
  app.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(kPositive);
  app.add_option("--seed", options.seed, "Seed of the game's random numbers");
  app.add_option("--data-dir", options.dataDir,
                 "Folder of stored preferences and tracker settings "
                 "(default: $XDG_DATA_HOME/orbek)");
  app.add_option("--content-dir", options.contentDir, "Folder of scene data")
      ->check(CLI::ExistingDirectory);
  app.add_option("--tracker", trackerText, "Body tracking: none, sim or replay:FILE")
      ->default_str("none");
  app.add_option("--record", options.recordFile, "Record the body-tracking stream to FILE");
  app.add_option("--tracker-init-fail", options.trackerInitFail,
                 "Make the tracker start-up fail with reason N (1-4)")
      ->check(CLI::Range(1, 4));
  auto* screenshot =
      app.add_option("--screenshot", options.screenshot, "Write a PNG of the view to FILE");
  app.add_option("--at-step", options.screenshotStep,
                 "Frame after which the screenshot is taken (default 1)")
      ->check(kPositive)
      ->needs(screenshot);
  app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 8192));
  app.add_option("--height", options.height, "Window height in pixels")
      ->check(CLI::Range(64, 8192));
  app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen");
  app.add_option("--view", viewText, "stereo (cardboard split screen) or single")
      ->default_str("stereo");
  app.add_option("--platform", platformText,
                 "Headset build: cardboard or oculus (default: cardboard)")
      ->default_str("cardboard");
}

}  // namespace

std::string CommandLine::controlsText() {
  std::ostringstream text;
  // The simulated person's keys come with their own heading.
  text << "Desktop controls:\n"
       << DesktopStandIns::mappingText() << "\n"
       << bt::SimulatedSensorControls::helpText();
  return text.str();
}

std::string CommandLine::controlsSummary() {
  return "Mouse: look around (Tab frees the pointer)\n"
         "Left click / Enter: select   Esc: back, quit\n"
         "Arrows: tilt the phone   J: a jolt\n"
         "Simulated body (--tracker sim): 1 2 3 4 poses,\n"
         "Q/E lean, right click aims, O steps out";
}

std::variant<AppOptions, int> CommandLine::parse(int argc, const char* const* argv,
                                                 std::ostream& out, std::ostream& err) {
  AppOptions options;
  std::string trackerText = "none";
  std::string viewText = "stereo";
  std::string platformText = "cardboard";
  int64_t steps = -1;
  double seconds = -1.0;

  CLI::App app("ORBEK: ride through the city, dodge the police, reach the finish.", "orbek");
  app.footer(controlsText());
  defineOptions(app, options, trackerText, viewText, platformText, steps, seconds);

  try {
    app.parse(argc, argv);
    if (auto problem = readTracker(trackerText, options); !problem.empty())
      throw CLI::ValidationError("--tracker", problem);
    if (auto problem = readView(viewText, options); !problem.empty())
      throw CLI::ValidationError("--view", problem);
    options.viewGiven = app.count("--view") > 0;
    if (auto problem = readPlatform(platformText, options); !problem.empty())
      throw CLI::ValidationError("--platform", problem);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    err << "orbek: " << error.what() << "\n"
        << "Run 'orbek --help' for the options.\n";
    return kUsageError;
  }
  if (steps >= 0)
    options.steps = steps;
  if (seconds > 0.0)
    options.seconds = seconds;
  return options;
}

std::variant<AppOptions, int> CommandLine::parse(const std::vector<std::string>& args,
                                                 std::ostream& out, std::ostream& err) {
  std::vector<const char*> argv{"orbek"};
  for (const std::string& arg : args)
    argv.push_back(arg.c_str());
  return parse(static_cast<int>(argv.size()), argv.data(), out, err);
}

}  // namespace orbek
