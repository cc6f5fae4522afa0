// The headless game as the command line runs it, reporting game seconds per real second
// (x_real_time):
//   - `orbek --headless --seconds 60`: the sandbox scene with no tracker, no window and no sound
//     (its set-up and frames, in a process of its own as below);
//   - `orbek --headless --autopilot` and the same with `--tracker sim`: a whole game played by the
//     autopilot, from the consent (phone) or the launch (sensor) to the end of the run. Its
//     x_real_time counts the frame loop, as the autopilot's summary does; x_real_time_startup
//     counts the whole launch: a process of its own, forked before anything was made, in which
//     the game is set up (the stock sounds synthesised, the first scene loaded), played and
//     shut down, timed from the fork to the process's end, as a launch from the command line
//     would be but for loading the program. Each repetition is one game; the aggregates give
//     min, median and max.
#include <benchmark/benchmark.h>

#include "support/MinMax.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "GameApp.h"
#include "platform/core/ClassState.h"
#include "platform/core/Log.h"

namespace {

// Game time each measured sandbox run plays.
constexpr double kGameSeconds = 60.0;
// Whole games measured, one a repetition.
constexpr int kGames = 9;

orbek::AppOptions headlessOptions(const std::string& dataFolder) {
  orbek::ClassState::resetAll();
  orbek::log::logger()->set_level(spdlog::level::err);
  orbek::AppOptions options;
  options.headless = true;
  options.dataDir = std::filesystem::temp_directory_path() / dataFolder;
  return options;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a game's process reports back to the benchmark.
struct GameReport {
  bool played = false;  // to its end
  double gameSeconds = 0.0;
  double loopSeconds = 0.0;  // the frame loop's wall time
};

// Plays one whole game in this process, which the caller then ends.
GameReport playGame(orbek::TrackerSource tracker) {
  // A fresh data folder: the game starts at the consent, as on its first launch.
  const std::string folder = "orbek-bench-autopilot-" + std::to_string(getpid());
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / folder);
  orbek::AppOptions options = headlessOptions(folder);
  options.autopilot = true;
  options.tracker = tracker;
  std::ostringstream out, err;
  GameReport report;
  {
    orbek::GameApp app(options, out, err);
    const int code = app.run();
    report.played = code == 0 && out.str().find("did not end") == std::string::npos;
    report.gameSeconds = app.lastLoop().gameSeconds;
    report.loopSeconds = app.lastLoop().wallSeconds;
  }
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / folder);
  return report;
}

// Plays in a child process, so that everything the game makes once per process (the stock
// sounds above all) is made in each repetition, as in each launch. Returns what `play`
// reported and the process's time.
template <class Play>
GameReport inItsOwnProcess(Play play, double& processSeconds) {
  int channel[2];
  if (pipe(channel) != 0)
    return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const GameReport report = play();
    const ssize_t written = write(channel[1], &report, sizeof report);
    _exit(written == static_cast<ssize_t>(sizeof report) ? 0 : 1);
  }
  close(channel[1]);
  GameReport report;
  if (child < 0 || read(channel[0], &report, sizeof report) != sizeof report)
    report = {};
  close(channel[0]);
  int status = 0;
  if (child > 0)
    waitpid(child, &status, 0);
  processSeconds = secondsSince(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    report.played = false;
  return report;
}

void BM_HeadlessSandbox(benchmark::State& state) {
  double realSeconds = 0.0;
  for (auto _ : state) {
    double processSeconds = 0.0;
    const GameReport report = inItsOwnProcess(
        [] {
          orbek::AppOptions options = headlessOptions("orbek-bench-data");
          options.seconds = kGameSeconds;
          std::ostringstream out, err;
          orbek::GameApp app(options, out, err);
          const auto start = std::chrono::steady_clock::now();
          GameReport played;
          played.played = app.run() == 0;
          played.loopSeconds = secondsSince(start);  // the run, set-up and frames
          return played;
        },
        processSeconds);
    if (!report.played) {
      state.SkipWithError("the sandbox did not run");
      break;
    }
    realSeconds += report.loopSeconds;
  }
  state.counters["x_real_time"] =
      kGameSeconds * static_cast<double>(state.iterations()) / realSeconds;
}
BENCHMARK(BM_HeadlessSandbox)->Unit(benchmark::kMillisecond)->UseRealTime();

// One whole game a repetition; the run is seeded and every frame lasts the same, so each
// repetition plays the same game.
void autopilotGame(benchmark::State& state, orbek::TrackerSource tracker) {
  double gameSeconds = 0.0, loopSeconds = 0.0, runSeconds = 0.0;
  for (auto _ : state) {
    double processSeconds = 0.0;
    const GameReport report =
        inItsOwnProcess([tracker] { return playGame(tracker); }, processSeconds);
    runSeconds += processSeconds;
    if (!report.played) {
      state.SkipWithError("the game did not play to its end");
      break;
    }
    gameSeconds += report.gameSeconds;
    loopSeconds += report.loopSeconds;
  }
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = gameSeconds / loopSeconds;
  state.counters["x_real_time_startup"] = gameSeconds / runSeconds;
}

void BM_AutopilotPhone(benchmark::State& state) {
  autopilotGame(state, orbek::TrackerSource::None);
}
void BM_AutopilotSensor(benchmark::State& state) {
  autopilotGame(state, orbek::TrackerSource::Simulated);
}

// One whole game a repetition, so min, median and max are over games.
void eachGameOnce(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(kGames)
      ->Apply(orbek::bench::withMinAndMax);
}
BENCHMARK(BM_AutopilotPhone)->Apply(eachGameOnce);
BENCHMARK(BM_AutopilotSensor)->Apply(eachGameOnce);

}  // namespace

BENCHMARK_MAIN();
