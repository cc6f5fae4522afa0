// Cost of drawing the game scene as the cardboard headset shows it: the split-screen stereo
// view at 1280 x 720, OpenGL ES 3.0 in an off-screen window (SDL_VIDEODRIVER=offscreen unless
// set), the game played in phone mode with the head sweeping the street. Each frame is
// finished on the device before the next starts, so the rate is what the device draws.
// Counters: frames per second, draw calls (and of them the quad runs), triangles, mesh instances
// and quads per stereo frame, heap allocations per frame. A run is reloaded, untimed, when the game
// ends it.
//
// Arg: the cardboard viewer the split view is drawn for, by its place among the shipped ones:
// 0 "none" (the eye cameras straight onto the screen), 1 and 2 the two cardboards (each eye
// drawn 1.5 times the screen's size off screen, then bent onto it through the lens mesh).
//
// Once per run the meshes in the scene are listed by the top-level object they belong to:
// renderers sharing a mesh and a material are drawn in one call per eye, so the distinct
// pairs of a part of the scene are the calls it costs (before culling).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/GameLaunch.h"
#include "support/MinMax.h"

namespace {

using namespace orbek;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Frames played after a load before measuring: start hooks, programs, uploads, the font atlas.
constexpr int kWarmUpFrames = 120;
// Parts of the scene listed in the draw-call breakdown.
constexpr size_t kListedParts = 12;

const std::string& topLevelName(const SceneObject& object) {
  const Node* node = &object.node();
  while (node->parent() != nullptr)
    node = node->parent();
  return node->object().name();
}

// The instanced calls of the active, enabled renderers before culling (one per mesh and
// materials that draw alike), by the top-level object that first brings each.
void listDrawCallsByPart(Engine& engine) {
  std::vector<std::pair<const Mesh*, const Material*>> calls;
  std::map<std::string, size_t> callsOf;
  std::map<std::string, int> renderers;
  for (MeshRenderer* renderer : engine.findComponents<MeshRenderer>()) {
    if (!renderer->enabled() || !renderer->mesh() || !renderer->material())
      continue;
    const std::string& part = topLevelName(renderer->object());
    ++renderers[part];
    const Mesh* mesh = renderer->mesh().get();
    const Material* material = renderer->material().get();
    const bool drawnAlready = std::any_of(calls.begin(), calls.end(), [&](const auto& call) {
      return call.first == mesh && call.second->drawsAlike(*material);
    });
    if (!drawnAlready) {
      calls.emplace_back(mesh, material);
      ++callsOf[part];
    }
  }
  std::vector<std::pair<size_t, std::string>> byCalls;
  for (const auto& [part, count] : renderers)
    byCalls.emplace_back(callsOf[part], part);
  std::sort(byCalls.rbegin(), byCalls.rend());
  std::fprintf(stderr, "mesh draw calls per eye before culling: %zu\n", calls.size());
  for (size_t i = 0; i < byCalls.size() && i < kListedParts; ++i)
    std::fprintf(stderr, "  %-22s %4zu calls  %4d renderers\n", byCalls[i].second.c_str(),
                 byCalls[i].first, renderers[byCalls[i].second]);
}

void BM_GameStereo(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  bench::GameLaunch launch(true, kWidth, kHeight);
  const ViewerProfile& viewer = ViewerProfile::shipped().at(static_cast<size_t>(state.range(0)));
  launch.engine().system<RenderSystem>().setViewer(viewer);
  auto warmUp = [&] {
    if (!launch.loadGame())
      return false;
    for (int i = 0; i < kWarmUpFrames; ++i)
      launch.frame(kFrame);
    glFinish();
    return true;
  };
  if (!launch.error().empty() || !warmUp()) {
    state.SkipWithError(launch.error().c_str());
    return;
  }
  static bool listed = false;
  if (!listed) {
    listDrawCallsByPart(launch.engine());
    listed = true;
  }
  const RenderSystem& render = launch.engine().system<RenderSystem>();
  state.SetLabel(viewer.name + ", " + render.window()->glDescription());
  long long frames = 0, drawCalls = 0, quadCalls = 0, triangles = 0, instances = 0, quads = 0,
            allocations = 0;
  for (auto _ : state) {
    if (launch.sceneChanged()) {
      state.PauseTiming();
      const bool loaded = warmUp();
      state.ResumeTiming();
      if (!loaded) {
        state.SkipWithError(launch.error().c_str());
        return;
      }
    }
    const long long before = bench::allocationCount.load();
    launch.frame(kFrame);
    allocations += bench::allocationCount.load() - before;
    glFinish();
    ++frames;
    const RenderStats& stats = render.lastFrameStats();
    drawCalls += stats.drawCalls;
    quadCalls += stats.quadDrawCalls;
    triangles += stats.triangles;
    instances += stats.instances;
    quads += stats.quads;
  }
  const double n = static_cast<double>(frames);
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
  state.counters["quad_draw_calls"] = static_cast<double>(quadCalls) / n;
  state.counters["triangles"] = static_cast<double>(triangles) / n;
  state.counters["instances"] = static_cast<double>(instances) / n;
  state.counters["quads"] = static_cast<double>(quads) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}

BENCHMARK(BM_GameStereo)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300)
    ->Repetitions(9)
    ->Apply(orbek::bench::withMinAndMax)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
