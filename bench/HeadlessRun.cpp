// The headless game as the command line runs it (`orbek --headless --seconds 60`): the
// sandbox scene with no tracker, no window and no sound. Reports game seconds per real second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "GameApp.h"
#include "platform/core/ClassState.h"
#include "platform/core/Log.h"

namespace {

// Game time each measured run plays.
constexpr double kGameSeconds = 60.0;

void BM_HeadlessSandbox(benchmark::State& state) {
  double realSeconds = 0.0;
  for (auto _ : state) {
    orbek::ClassState::resetAll();
    orbek::log::logger()->set_level(spdlog::level::err);
    orbek::AppOptions options;
    options.headless = true;
    options.seconds = kGameSeconds;
    options.dataDir = std::filesystem::temp_directory_path() / "orbek-bench-data";
    std::ostringstream out, err;
    orbek::GameApp app(options, out, err);
    const auto start = std::chrono::steady_clock::now();
    if (app.run() != 0)
      state.SkipWithError(err.str().c_str());
    realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["x_real_time"] =
      kGameSeconds * static_cast<double>(state.iterations()) / realSeconds;
}
BENCHMARK(BM_HeadlessSandbox)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
