// Cost of drawing the street: 2,000 boxes (buildings both sides of the road, a few facade
// materials), a lit floor and a sign with a text, in the cardboard stereo view at 1280 x 720,
// with OpenGL ES 3.0 in an off-screen window (SDL_VIDEODRIVER=offscreen unless set). Each
// frame is finished on the device before the next starts, so the rate is what the device
// draws, not what the driver queues. Counters: frames per second, draw calls per stereo
// frame, mesh instances drawn per frame (both eyes), heap allocations per frame.
//
// Arg 0: boxes share a few materials (instanced: one call per mesh and material per eye).
// Arg 1: every box has a material of its own that no instanced call can carry (each shifts
// its facade's windows by a texture offset of its own), the worst case: one call per box per
// eye. Copies of one material that differ only in colour would be drawn together.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureGenerator.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/MinMax.h"

namespace {

using namespace orbek;

constexpr int kBoxes = 2000;
// Texture offset between one box's facade and the next's in the worst case: small enough to
// look alike, enough to make every material draw on its own.
constexpr float kOffsetPerBox = 1.0f / 4096.0f;

struct Street {
  std::vector<std::unique_ptr<Texture>> facades;
  std::vector<std::shared_ptr<Material>> materials;
};

void addSign(Engine& engine) {
  SceneObject& sign = engine.createObject("Sign");
  sign.node().setPosition({0.0f, 3.0f, 12.0f});
  sign.node().setLocalScale(glm::vec3(0.01f));
  sign.addComponent<Canvas>();
  SceneObject& panel = engine.createObject("Panel");
  panel.node().setParent(&sign.node(), false);
  Image* image = panel.addComponent<Image>();
  image->setSize({300, 90});
  image->setColor({0.1f, 0.15f, 0.35f, 1.0f});
  SceneObject& label = engine.createObject("Label");
  label.node().setParent(&sign.node(), false);
  Text* text = label.addComponent<Text>();
  text->setSize({300, 90});
  text->setFontSize(50);
  text->setAlignment(TextAnchor::MiddleCenter);
  text->setText("ORBEK");
}

// Two rows of blocks each side of the road, 500 blocks a row, 4 m apart, of varying height;
// the camera stands at the start and sees the whole street.
Street buildStreet(Engine& engine, bool materialPerBox) {
  Street street;
  const Color walls[] = {{0.55f, 0.5f, 0.45f, 1.0f},
                         {0.45f, 0.5f, 0.55f, 1.0f},
                         {0.6f, 0.45f, 0.4f, 1.0f},
                         {0.5f, 0.5f, 0.5f, 1.0f}};
  for (const Color& wall : walls) {
    street.facades.push_back(TextureGenerator::windows(
        64, 128, 4, 8, wall, {1.0f, 0.9f, 0.5f, 1.0f}, {0.15f, 0.18f, 0.25f, 1.0f}));
    street.materials.push_back(std::make_shared<Material>(Color::white(), "Facade"));
    street.materials.back()->setMainTexture(street.facades.back().get());
  }
  auto ground = std::make_shared<Material>(Color{0.3f, 0.3f, 0.32f, 1.0f}, "Ground");
  SceneObject& floor = engine.createObject("Floor");
  floor.node().setPosition({0.0f, 0.0f, 1000.0f});
  floor.node().setLocalScale({5.0f, 1.0f, 201.0f});
  floor.addComponent<MeshRenderer>(PrimitiveType::Plane, ground);

  for (int i = 0; i < kBoxes; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float across = 9.0f + static_cast<float>(i / 2 % 2) * 7.0f;
    const int row = i / 4;
    const float height = 6.0f + static_cast<float>((row * 7 + i) % 5) * 3.0f;
    SceneObject& box = engine.createObject("Building");
    box.node().setPosition({side * across, height * 0.5f, 6.0f + static_cast<float>(row) * 4.0f});
    box.node().setLocalScale({6.0f, height, 3.6f});
    std::shared_ptr<Material> material = street.materials[static_cast<size_t>(row % 4)];
    if (materialPerBox) {
      street.materials.push_back(std::make_shared<Material>(*material));
      material = street.materials.back();
      material->setMainTextureOffset({static_cast<float>(i) * kOffsetPerBox, 0.0f});
    }
    box.addComponent<MeshRenderer>(PrimitiveType::Box, material);
  }
  return street;
}

void BM_StereoStreet(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSettings window;
  window.title = "ORBEK street benchmark";
  window.vsync = false;
  RenderSystem::useGl(window);
  Engine engine;
  RenderSystem& render = engine.system<RenderSystem>();
  if (!render.usingGl()) {
    state.SkipWithError(("no GLES 3.0 context: " + render.glError()).c_str());
    return;
  }
  render.setStereo(true);
  render.lighting().fogEnd = 1500.0f;
  const Street street = buildStreet(engine, state.range(0) != 0);
  addSign(engine);
  SceneObject& head = engine.createObject("Head");
  head.node().setPosition({0.0f, 1.7f, 0.0f});
  head.addComponent<Camera>()->setFarClipPlane(2100.0f);
  // Warm up: programs, buffers, texture uploads, the font atlas.
  for (int i = 0; i < 3; ++i)
    engine.advanceFrame(1.0f / 60.0f);
  glFinish();

  long long frames = 0;
  long long drawCalls = 0;
  long long instances = 0;
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount.load();
    engine.advanceFrame(1.0f / 60.0f);
    allocations += bench::allocationCount.load() - before;
    glFinish();
    ++frames;
    drawCalls += render.lastFrameStats().drawCalls;
    instances += render.lastFrameStats().instances;
  }
  const double n = static_cast<double>(frames);
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls) / n;
  state.counters["instances_per_frame"] = static_cast<double>(instances) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_StereoStreet)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(orbek::bench::withMinAndMax);

}  // namespace

BENCHMARK_MAIN();
