// Cost of the pointers' hit tests each frame: the gaze and the mouse over a street of 500
// boxes and a world-space menu of 100 images, 1,000 frames of 1/60 s; beside the same frames
// with no pointer live, so the difference is what pointing costs. Allocations are counted
// after a warm-up of 1,000 frames.
#include <benchmark/benchmark.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerSystem.h"
#include "support/AllocationCounter.h"
#include "support/MinMax.h"

namespace {

using namespace orbek;

// Each pair of indices shares one z, with even i at x = 8 and odd i at x = -8: i = 5 lands at x =
// -8, z = 8, and the last pair at z = 996.
void buildStreet(Engine& engine) {
  for (int i = 0; i < 500; ++i) {
    SceneObject& box = engine.createObject("Building");
    box.node().setPosition({(i % 2 ? -8.0f : 8.0f), 0.0f, 4.0f * static_cast<float>(i / 2)});
    box.addComponent<BoxCollider>()->setSize({4.0f, 20.0f, 3.0f});
  }
  SceneObject& menu = engine.createObject("Menu");
  menu.node().setPosition({0.0f, 1.5f, 3.0f});
  // At this scale a 100 x 50 image spans 0.2 x 0.1 in world units.
  menu.node().setLocalScale(glm::vec3(0.002f));
  menu.addComponent<Canvas>();
  for (int i = 0; i < 100; ++i) {
    SceneObject& item = engine.createObject("Item");
    item.node().setParent(&menu.node(), false);
    // Integer division picks the row and the remainder the column: i = 37 gives x = 270, y = -120
    // in the menu's own units.
    item.node().setLocalPosition({(i % 10) * 110.0f - 500.0f, (i / 10) * 60.0f - 300.0f, 0.0f});
    item.addComponent<Image>()->setSize({100.0f, 50.0f});
  }
}

void BM_GazeAndMouseOverStreetAndMenu(benchmark::State& state) {
  Engine engine;
  engine.system<InputSystem>();
  engine.system<RenderSystem>().setDrawEveryFrame(false);
  engine.system<PhysicsWorld>();
  PointerSystem& pointers = engine.system<PointerSystem>();
  const bool pointing = state.range(0) != 0;
  pointers.setPointerEnabled(PointerKind::Gaze, pointing);
  pointers.setPointerEnabled(PointerKind::Mouse, pointing);
  SceneObject& head = engine.createObject("Head");
  head.node().setPosition({0.0f, 1.6f, 0.0f});
  head.addComponent<Camera>();
  buildStreet(engine);
  Input::injectMousePosition({300.0f, 200.0f});
  const auto thousandFrames = [&] {
    for (int frame = 0; frame < 1000; ++frame) {
      head.node().setEulerAngles({0.0f, static_cast<float>(frame % 60) - 30.0f, 0.0f});
      engine.advanceFrame(1.0f / 60.0f);
    }
  };
  thousandFrames();  // warm-up: start hooks, buffers sized, what is made on first use
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount.load();
    thousandFrames();
    allocations += bench::allocationCount.load() - before;
  }
  state.counters["per_frame"] =
      benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GazeAndMouseOverStreetAndMenu)
    ->ArgName("pointing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::withMinAndMax);

}  // namespace

BENCHMARK_MAIN();
