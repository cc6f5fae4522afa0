/*
 * Turns the program's arguments into an AppOptions, or into the exit code to end with. CLI11 first
 * splits the arguments, checks plain numbers with the validators built here, and writes the
 * results into the options or into local text variables. The options with their own spelling are
 * then decoded from those texts by the read functions, which return an empty string on success and
 * the complaint otherwise. That second pass runs in a fixed order, since the recording and sensor
 * placement checks depend on the tracker already chosen. Complaints from either pass are thrown as
 * CLI11 errors, so they leave through one place with one message format.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string_view>

#include <CLI/CLI.hpp>

#include "platform/bodytracking/SimulatedSensorControls.h"
#include "platform/input/DesktopStandIns.h"

namespace orbek {
namespace {

// Seven characters long; both the test for a replay and the cut that leaves the file name use its
// length.
constexpr const char* kReplayPrefix = "replay:";
// Without a tracker there is no frame to record: the file would hold only a header.
constexpr const char* kRecordNeedsATracker =
    "records the body tracker's frames: choose one with --tracker sim or --tracker replay:FILE";

// --tracker none|sim|replay:FILE
std::string readTracker(const std::string& text, AppOptions& options) {
  if (text == "none") {
    options.tracker = TrackerSource::None;
  } else if (text == "sim") {
    // The search may match only at position 0, so this is a test for the prefix. The length check
    // refuses a bare "replay:", which names no file. "replay:walk.rec" leaves "walk.rec" as the
    // file.
    options.tracker = TrackerSource::Simulated;
  } else if (text.rfind(kReplayPrefix, 0) == 0 && text.size() > std::string(kReplayPrefix).size()) {
    options.tracker = TrackerSource::Replay;
    options.replayFile = text.substr(std::string(kReplayPrefix).size());
  } else {
    return "must be none, sim or replay:FILE, not '" + text + "'";
  }
  return {};
}

// The simulated sensor stands where a real one could and still see a player: on the floor
// up to above a door, tilted up or down no more than a mount allows (metres, degrees down).
constexpr float kLowestSimSensor = 0.2f;
constexpr float kHighestSimSensor = 2.5f;
// Applies both ways: the range test takes the absolute value, so a sensor tilted up by 45 degrees
// (-45) is still accepted.
constexpr float kMostSimSensorPitch = 45.0f;

// --sim-sensor HEIGHT,PITCH
std::string readSimSensor(const std::string& text, AppOptions& options) {
  const std::string form =
      "must be HEIGHT,PITCH (metres above the floor, degrees down), "
      "for example 1.3,10, not '" +
      text + "'";
  // Only the first comma splits the text. With "1.3,10,2" the second part is "10,2", which the
  // number reader refuses because it stops at the comma.
  const size_t comma = text.find(',');
  if (comma == std::string::npos)
    return form;
  // Accepts a part only if the whole of it is a finite number. The empty test is needed because
  // strtod leaves `end` at the start of an empty text, which is also its end, so "1.3," would
  // otherwise pass with a pitch of 0.
  auto number = [](const std::string& part, float& value) {
    char* end = nullptr;
    const double read = std::strtod(part.c_str(), &end);
    if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(read))
      return false;
    // Narrowed before the range tests so that the limits themselves are accepted: "0.2" becomes
    // the same float as the lowest height, while as a double it would compare as slightly below
    // it.
    value = static_cast<float>(read);
    return true;
  };
  SimSensorPlacement placement;
  if (!number(text.substr(0, comma), placement.height) ||
      !number(text.substr(comma + 1), placement.pitch))
    return form;
  // Holds at most one complaint, the first that applies: height, then pitch, then the missing
  // simulated tracker. The last test reads options.tracker, so readTracker must have run before.
  std::ostringstream problem;
  if (placement.height < kLowestSimSensor || placement.height > kHighestSimSensor)
    problem << "the height must be from " << kLowestSimSensor << " to " << kHighestSimSensor
            << " m, not " << text.substr(0, comma);
  else if (std::abs(placement.pitch) > kMostSimSensorPitch)
    problem << "the pitch must be from " << -kMostSimSensorPitch << " to " << kMostSimSensorPitch
            << " degrees, not " << text.substr(comma + 1);
  else if (options.tracker != TrackerSource::Simulated)
    problem << "it places the simulated sensor, so it needs --tracker sim";
  if (!problem.str().empty())
    return problem.str();
  options.simSensor = placement;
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

// --viewer NAME|FILE: a shipped viewer by name, else a viewer file.
std::string readViewer(const std::string& text, AppOptions& options) {
  // Shipped names are tried first, so a file with the same name as a shipped viewer is reached
  // only by another spelling of its path, such as one with "./" in front.
  if (const ViewerProfile* shipped = ViewerProfile::findShipped(text)) {
    options.viewer = *shipped;
    return {};
  }
  std::string error;
  options.viewer = ViewerProfile::readFile(text, error);
  return options.viewer ? std::string{} : error;
}

// Each name is followed by ", ", the last one too, because the help text continues the list with
// "or a JSON FILE".
std::string viewerNames() {
  std::string names;
  for (const ViewerProfile& viewer : ViewerProfile::shipped())
    names += viewer.name + ", ";
  return names;
}

// Counts and lengths: a finite number above (or from) `lowest`. Messages name the bound as
// a person writes it, never the largest double in full.
CLI::Validator finiteNumber(double lowest, bool lowestAllowed, const std::string& name) {
  // An empty result tells CLI11 that the text is accepted. The bounds are captured by value
  // because the validator lives on after this function has returned.
  return CLI::Validator(
      [lowest, lowestAllowed](std::string& text) -> std::string {
        errno = 0;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // NaN has to be refused here: every comparison with it is false, so it would slip through
        // the bound test below. Text with no number at its start, or with anything after the
        // number, is refused too.
        if (end == text.c_str() || *end != '\0' || std::isnan(value))
          return "must be a number, not '" + text + "'";
        // Also catches numbers too large for a double: strtod turns "1e999" into infinity.
        if (std::isinf(value))
          return "must be a finite number, not '" + text + "'";
        // A stream writes the bound 0 as "0", where std::to_string would give "0.000000".
        std::ostringstream bound;
        bound << lowest;
        if (value < lowest || (!lowestAllowed && value == lowest))
          return (lowestAllowed ? "must be at least " : "must be more than ") + bound.str() +
                 ", not '" + text + "'";
        return {};
      },
      name, name);
}

// Frame counts: decimal digits only, at least `lowest`, within 64 bits. The option's own
// conversion would also take "0x10" as 16 and other spellings a player does not mean.
CLI::Validator wholeCount(int64_t lowest, const std::string& name) {
  return CLI::Validator(
      [lowest](std::string& text) -> std::string {
        // The sign is set aside so that "-5" counts as a whole number and gets the message about
        // the bound. A leading "+" is not a digit and is refused.
        const bool negative = text.starts_with('-');
        const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
        const bool allDigits =
            !digits.empty() &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!allDigits)
          return "must be a whole number of frames, not '" + text + "'";
        int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Must come before the bound test: on overflow from_chars leaves `value` at 0, which a
        // `lowest` of 0 would accept.
        if (error == std::errc::result_out_of_range)
          return std::string("must be at most ") + std::to_string(INT64_MAX) + ", not '" + text +
                 "'";
        // The wording follows the bound: a lowest of 1 reads "must be more than 0", a lowest of 0
        // reads "must be at least 0".
        if (value < lowest)
          return (lowest > 0 ? "must be more than " + std::to_string(lowest - 1)
                             : "must be at least " + std::to_string(lowest)) +
                 ", not '" + text + "'";
        return {};
      },
      name, name);
}

const CLI::Validator kPositive = finiteNumber(0.0, false, "POSITIVE");

// CLI11 keeps references to these variables and writes to them only while parsing, so they must
// outlive the app's parse call.
void defineOptions(CLI::App& app, AppOptions& options, std::string& trackerText,
                   std::string& viewText, std::string& platformText, std::string& simSensorText,
                   std::string& viewerText, int64_t& steps, double& seconds) {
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
  // Zero is allowed: the run loop tests the count before each frame, so "--steps 0" ends the run
  // before its first frame.
  app.add_option("--steps", steps, "Stop after N frames")->check(wholeCount(0, "FRAMES"));
  app.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(kPositive);
  app.add_option("--seed", options.seed, "Seed of the game's random numbers");
  app.add_option("--data-dir", options.dataDir,
                 "Folder of stored preferences and tracker settings "
                 "(default: $XDG_DATA_HOME/orbek)");
  app.add_option("--content-dir", options.contentDir, "Folder of scene data")
      ->check(CLI::ExistingDirectory);
  // default_str only sets what the help shows. The value used when the option is absent is the
  // initial text in parse, so the two must be changed together; the same goes for --view and
  // --platform.
  app.add_option("--tracker", trackerText, "Body tracking: none, sim or replay:FILE")
      ->default_str("none");
  app.add_option("--sim-sensor", simSensorText,
                 "With --tracker sim: the sensor's height (metres) and downward pitch "
                 "(degrees), as HEIGHT,PITCH (default 0.9,5)");
  app.add_option("--record", options.recordFile, "Record the body-tracking stream to FILE");
  app.add_option("--tracker-init-fail", options.trackerInitFail,
                 "Make the tracker start-up fail with reason N (1-4)")
      ->check(CLI::Range(1, 4));
  auto* screenshot =
      app.add_option("--screenshot", options.screenshot, "Write a PNG of the view to FILE");
  // Counting starts at 1 because the run loop compares this number after adding the frame just
  // played; 0 would never match.
  app.add_option("--at-step", options.screenshotStep,
                 "Frame after which the screenshot is taken (default 1)")
      ->check(wholeCount(1, "FRAME"))
      ->needs(screenshot);
  app.add_flag("--fps", options.fps, "Show the frame rate in the view");
  app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 8192));
  app.add_option("--height", options.height, "Window height in pixels")
      ->check(CLI::Range(64, 8192));
  app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen");
  app.add_option("--view", viewText, "stereo (cardboard split screen) or single")
      ->default_str("stereo");
  app.add_option("--platform", platformText,
                 "Headset build: cardboard or oculus (default: cardboard)")
      ->default_str("cardboard");
  app.add_option("--viewer", viewerText,
                 "Cardboard viewer whose lenses the split view is drawn for: " + viewerNames() +
                     "or a JSON FILE; kept for later runs (at first: none)");
}

}  // namespace

std::string CommandLine::controlsText() {
  std::ostringstream text;
  // The simulated person's keys come with their own heading.
  text << "Desktop controls:\n"
       << DesktopStandIns::mappingText() << "\n"
       << bt::SimulatedSensorControls::helpText()
       << "End: a large screenshot of the view into the data folder's ScreenShots folder\n"
       << "Home: slow motion, a tenth slower a press (the tenth back to normal)\n";
  return text.str();
}

std::string CommandLine::controlsSummary() {
  return "Mouse: look around (Tab frees the pointer)\n"
         "Left click / Enter: select   Esc: back, quit\n"
         "Arrows: tilt the phone   Z / X: turn   J: a jolt\n"
         "Simulated body (--tracker sim): 1 2 3 4 poses,\n"
         "Q/E lean, right click aims, O steps out";
}

std::variant<AppOptions, int> CommandLine::parse(int argc, const char* const* argv,
                                                 std::ostream& out, std::ostream& err) {
  AppOptions options;
  std::string trackerText = "none";
  std::string viewText = "stereo";
  std::string platformText = "cardboard";
  std::string simSensorText;
  std::string viewerText;
  // -1 stands for "not given" in both numbers. The validators refuse negative values, so a player
  // cannot enter it.
  int64_t steps = -1;
  double seconds = -1.0;

  CLI::App app("ORBEK: ride through the city, dodge the police, reach the finish.", "orbek");
  app.footer(controlsText());
  defineOptions(app, options, trackerText, viewText, platformText, simSensorText, viewerText, steps,
                seconds);

  try {
    app.parse(argc, argv);
    // Comes first among the decoders: the --record check and readSimSensor both look at the
    // tracker it stores.
    if (auto problem = readTracker(trackerText, options); !problem.empty())
      throw CLI::ValidationError("--tracker", problem);
    if (!options.recordFile.empty() && options.tracker == TrackerSource::None)
      throw CLI::ValidationError("--record", kRecordNeedsATracker);
    if (auto problem = readView(viewText, options); !problem.empty())
      throw CLI::ValidationError("--view", problem);
    // Tells an explicit "--view stereo" from the same default, since only a view that was asked
    // for replaces the stored VR mode.
    options.viewGiven = app.count("--view") > 0;
    // Tested by count and not by text, so an empty value that was really given is still refused,
    // while an absent option is never decoded.
    if (app.count("--sim-sensor") > 0)
      if (auto problem = readSimSensor(simSensorText, options); !problem.empty())
        throw CLI::ValidationError("--sim-sensor", problem);
    if (auto problem = readPlatform(platformText, options); !problem.empty())
      throw CLI::ValidationError("--platform", problem);
    if (app.count("--viewer") > 0)
      if (auto problem = readViewer(viewerText, options); !problem.empty())
        throw CLI::ValidationError("--viewer", problem);
  } catch (const CLI::CallForHelp&) {
    // Help arrives as an exception derived from ParseError, so its handler has to stand before the
    // general one; otherwise --help would be reported as a wrong option.
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    err << "orbek: " << error.what() << "\n"
        << "Run 'orbek --help' for the options.\n";
    return kUsageError;
  }
  // Copied only when given, so otherwise the optional keeps its own default and GameApp can apply
  // its time limits.
  if (steps >= 0)
    options.steps = steps;
  if (seconds > 0.0)
    options.seconds = seconds;
  return options;
}

std::variant<AppOptions, int> CommandLine::parse(const std::vector<std::string>& args,
                                                 std::ostream& out, std::ostream& err) {
  // The first entry takes the place of the program name, which CLI11 does not read as an option.
  // The pointers refer to the strings in `args`, which stay alive throughout the call.
  std::vector<const char*> argv{"orbek"};
  for (const std::string& arg : args)
    argv.push_back(arg.c_str());
  return parse(static_cast<int>(argv.size()), argv.data(), out, err);
}

}  // namespace orbek
