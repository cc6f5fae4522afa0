// Fifty whole runs one after another in one process, played by the autopilot as a player who
// never puts the phone down: the game's own reloads between runs (a restart after an arrest or
// a crash, the menu again after a finish), the application sent to the background and back
// every few runs, and in sensor mode the tracking runtime closed and reopened through its
// manager. Each return to the game scene must find the same number of live objects and
// components, and the heap in use after the last run may exceed the heap after the tenth only
// by a small margin. Labelled "long": run by hand, not by scripts/test.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Autopilot.h"
#include "platform/app/Application.h"
#include "platform/app/Preferences.h"
#include "platform/core/ClassState.h"
#include "platform/core/Random.h"
#include "platform/scene/Node.h"
#include "scenes/LaunchFixture.h"
#include "tracking/TrackingManager.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORBEK_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBEK_SOAK_ASAN 1
#endif
#endif
#if defined(ORBEK_SOAK_ASAN)
// The sanitizer runtime's count of live heap bytes (its header ships with clang only).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace orbek {
namespace {

using testing::Launch;

// Runs in all, and how they are split into launches: each launch is a fresh start of the game
// with its own tracker, so the soak covers both ways of playing in one process.
constexpr int kRuns = 50;
constexpr int kRunsPerLaunch = 10;
const char* const kTrackers[] = {"none", "sim", "none", "sim", "none"};
static_assert(std::size(kTrackers) * kRunsPerLaunch == kRuns);
// A whole run to the finish takes about a minute of game time; a little over two is the limit.
constexpr int kRunFrames = 8000;
// From the end of a run to the next ride: the menu's return, a sensor calibration, the start.
constexpr int kBackToGameFrames = 3000;
// Frames into a ride when its scene is counted: its start hooks have run.
constexpr int kSettleFrames = 2;
// The application goes to the background every this many runs.
constexpr int kPauseEvery = 3;
// In sensor mode the tracking runtime is closed and reopened every this many runs.
constexpr int kTrackingCycleEvery = 2;
// The heap in use after the last run may exceed the heap after the tenth by at most this.
constexpr size_t kHeapMargin = 2u << 20;
// The runs whose heap in use is compared.
constexpr int kFirstMeasuredRun = 10;

// Bytes the allocator holds for live allocations (AddressSanitizer's own count under it).
size_t heapInUse() {
#if defined(ORBEK_SOAK_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

struct Census {
  size_t objects = 0;
  size_t components = 0;
};

void countSubtree(const SceneObject& object, Census& census) {
  ++census.objects;
  census.components += object.getComponents<Component>().size();
  for (const Node* child : object.node().children())
    countSubtree(child->object(), census);
}

// Live objects and components of the loaded scene and of the persistent one.
Census census(Engine& engine) {
  Census counted;
  for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
    for (const SceneObject* root : scene->roots())
      if (!root->destroyed())
        countSubtree(*root, counted);
  return counted;
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) / "orbek-soak";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    pilot.reset();
    game.reset();
  }

  // A fresh start of the game, as a new launch makes it (class-wide state included).
  void launch(const std::string& tracker) {
    pilot.reset();
    game.reset();
    ClassState::resetAll();
    Application::setDataFolder(folder);
    Preferences::load();
    Preferences::setInt("acceptedprivacy", 1);
    Random::setSeed(1);
    game = std::make_unique<Launch>(tracker);
    pilot = std::make_unique<Autopilot>(*game->engine, game->sensor());
    ASSERT_TRUE(game->start());
  }

  void frame() {
    pilot->beforeFrame(Launch::kFrame);
    game->engine->advanceFrame(Launch::kFrame);
    pilot->afterFrame();
  }
  // Frames until `ends` runs have ended in this launch; whether they did within `limit`.
  bool playUntilEnded(size_t ends, int limit) {
    for (int i = 0; i < limit && pilot->endings().size() < ends; ++i)
      frame();
    return pilot->endings().size() >= ends;
  }
  int gameLoads() const {
    int loads = 0;
    for (const std::string& scene : pilot->scenes())
      loads += scene == Autopilot::kGameScene;
    return loads;
  }
  // Frames until the game scene has been entered `loads` times and has settled.
  bool playUntilRiding(int loads, int limit) {
    for (int i = 0; i < limit && gameLoads() < loads; ++i)
      frame();
    if (gameLoads() < loads)
      return false;
    for (int i = 0; i < kSettleFrames; ++i)
      frame();
    return true;
  }

  void pauseAndResume() {
    Application::setPaused(true);
    game->engine->pause();
    game->engine->advanceFrame(Launch::kFrame);
    Application::setPaused(false);
    game->engine->resume();
  }
  void closeAndReopenTracking() {
    TrackingManager& manager = TrackingManager::Instance();
    manager.StopTracking();
    EXPECT_FALSE(manager.trackingInitialized.load());
    frame();
    manager.StartTracking();
    EXPECT_TRUE(manager.trackingInitialized.load()) << "the runtime did not open again";
  }

  std::filesystem::path folder;
  std::unique_ptr<Launch> game;
  std::unique_ptr<Autopilot> pilot;
};

TEST_F(Soak, FiftyRunsKeepTheObjectCountAndTheHeapFlat) {
  int run = 0;
  size_t heapAfterFirstMeasured = 0;
  for (const char* tracker : kTrackers) {
    SCOPED_TRACE(tracker);
    launch(tracker);
    ASSERT_TRUE(playUntilRiding(1, kBackToGameFrames)) << "the first ride never began";
    const Census first = census(*game->engine);
    for (int inLaunch = 1; inLaunch <= kRunsPerLaunch; ++inLaunch) {
      ++run;
      SCOPED_TRACE("run " + std::to_string(run));
      ASSERT_TRUE(playUntilEnded(static_cast<size_t>(inLaunch), kRunFrames)) << "no end seen";
      ASSERT_TRUE(playUntilRiding(inLaunch + 1, kBackToGameFrames)) << "no ride after the end";
      const Census now = census(*game->engine);
      EXPECT_EQ(now.objects, first.objects);
      EXPECT_EQ(now.components, first.components);
      if (run % kPauseEvery == 0)
        pauseAndResume();
      if (game->sensor() != nullptr && run % kTrackingCycleEvery == 0)
        closeAndReopenTracking();
      const size_t heap = heapInUse();
      if (run == kFirstMeasuredRun)
        heapAfterFirstMeasured = heap;
      if (run % kRunsPerLaunch == 0)
        std::cout << "[ soak     ] run " << run << " (" << tracker << "): " << now.objects
                  << " objects, " << now.components << " components, " << heap
                  << " heap bytes in use, endings " << pilot->endings().size() << std::endl;
    }
  }
  const size_t heapAfterLast = heapInUse();
  EXPECT_LE(heapAfterLast, heapAfterFirstMeasured + kHeapMargin)
      << "after run " << kFirstMeasuredRun << ": " << heapAfterFirstMeasured << " bytes, after run "
      << kRuns << ": " << heapAfterLast;
}

}  // namespace
}  // namespace orbek
