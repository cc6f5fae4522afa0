// Cost of the hand gun's physics step in steady play: the gun aims by the arm over a street
// of registered destructible objects, most of them behind the player or beyond the gun's
// reach (turned away by their z alone) and the rest within reach but off the aim (projected
// and tested against the capture radius). Nothing is captured, so no shot breaks the rhythm.
#include <string>

#include <benchmark/benchmark.h>

#include "menu/CamPlatformManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "player/CrashObj.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKSittings.h"
#include "support/AllocationCounter.h"

namespace {

using orbek::Node;
using orbek::SceneObject;

// One object in this many stands within the gun's reach; the others are behind or too far.
constexpr int kWithinReachShare = 4;

Node& place(orbek::Engine& engine, const std::string& name, const glm::vec3& position) {
  SceneObject& object = engine.createObject(name);
  object.node().setPosition(position);
  return object.node();
}

void BM_GunStepOverTargets(benchmark::State& state) {
  orbek::Engine engine;
  auto* settings = engine.createObject("Settings").addComponent<orbek::ORBEKSittings>();
  settings->mode = orbek::ORBEKSittings::modesGame::Sensor;
  settings->Inicializate();
  SceneObject& rig = engine.createObject("Rig");
  place(engine, "Head", {0.0f, 1.6f, 0.0f}).setParent(&rig.node());
  rig.node().child(0)->object().addComponent<orbek::Camera>();
  SceneObject& manager = engine.createObject("CamManager");
  manager.setActive(false);
  manager.addComponent<orbek::CamPlatformManager>()->ActualTransform = &rig;
  manager.setActive(true);

  SceneObject& gunObject = engine.createObject("Gun");
  gunObject.setActive(false);
  auto* gun = gunObject.addComponent<orbek::SimpleGun>();
  gun->HeadMark = &place(engine, "HeadMark", {0.0f, 1.6f, 0.0f});
  gun->FromTransform = &place(engine, "From", {0.2f, 1.4f, 0.0f});
  gun->ToTransform = &place(engine, "To", {0.2f, 1.4f, -0.3f});
  gun->Shulder = &place(engine, "Shoulder", {0.2f, 1.4f, 0.0f});
  gun->Ebow = &place(engine, "Elbow", {0.2f, 1.4f, 0.3f});
  gun->_hud = &place(engine, "HudPlane", {0.0f, 1.6f, 1.2f});
  gunObject.setActive(true);

  const int targets = static_cast<int>(state.range(0));
  for (int i = 0; i < targets; ++i) {
    const bool withinReach = i % kWithinReachShare == 0;
    const float z = withinReach ? 2.0f + static_cast<float>(i % 12) : (i % 2 ? -20.0f : 60.0f);
    place(engine, "Obj" + std::to_string(i), {withinReach ? 8.0f : 0.0f, 0.0f, z})
        .object()
        .addComponent<orbek::CrashObj>();
  }
  engine.advanceFrame(0.0f);  // start hooks: the objects register with the gun
  gun->Active(true);

  long long allocations = 0;
  for (auto _ : state) {
    const long long before = orbek::bench::allocationCount.load();
    for (int i = 0; i < 1000; ++i)
      gun->onPhysicsStep();
    allocations += orbek::bench::allocationCount.load() - before;
  }
  const double steps = 1000.0 * static_cast<double>(state.iterations());
  state.counters["per_step"] =
      benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}
BENCHMARK(BM_GunStepOverTargets)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
