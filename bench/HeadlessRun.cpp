// The headless game as the command line runs it, reporting game seconds per real second
// (x_real_time):
//   - `orbek --headless --seconds 60`: the sandbox scene with no tracker, no window and no sound;
//   - `orbek --headless --autopilot` and the same with `--tracker sim`: a whole game played by the
//     autopilot, from the consent (phone) or the launch (sensor) to the end of the run. Its
//     x_real_time counts the frame loop, as the autopilot's summary does; x_real_time_startup
//     counts the whole run, with the start-up before the first frame (the sounds made, the
//     first scene loaded). Each repetition is one game; the aggregates give min, median and max.
#include <benchmark/benchmark.h>

#include "support/MinMax.h"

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

void BM_HeadlessSandbox(benchmark::State& state) {
  double realSeconds = 0.0;
  for (auto _ : state) {
    orbek::AppOptions options = headlessOptions("orbek-bench-data");
    options.seconds = kGameSeconds;
    std::ostringstream out, err;
    orbek::GameApp app(options, out, err);
    const auto start = std::chrono::steady_clock::now();
    if (app.run() != 0)
      state.SkipWithError(err.str().c_str());
    realSeconds += secondsSince(start);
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
    // A fresh data folder: the game starts at the consent, as on its first launch.
    const std::string folder = "orbek-bench-autopilot";
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / folder);
    orbek::AppOptions options = headlessOptions(folder);
    options.autopilot = true;
    options.tracker = tracker;
    std::ostringstream out, err;
    orbek::GameApp app(options, out, err);
    const auto start = std::chrono::steady_clock::now();
    const int code = app.run();
    runSeconds += secondsSince(start);
    if (code != 0 || out.str().find("did not end") != std::string::npos) {
      state.SkipWithError(("the game did not play to its end: " + err.str()).c_str());
      break;
    }
    gameSeconds += app.lastLoop().gameSeconds;
    loopSeconds += app.lastLoop().wallSeconds;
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
