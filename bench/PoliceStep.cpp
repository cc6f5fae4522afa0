// Cost of the police in steady play: the patrol car chasing and two helicopters in their
// spawner slots (each casting its two centring rays every step, aiming, showing the reload and
// firing) in a street between two building fronts, stepped 1,000 physics steps at a time
// while the player rides on, from the game's own templates.
#include <string>

#include <benchmark/benchmark.h>

#include "hud/HudComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerComponents.h"
#include "settings/SettingsComponents.h"
#include "support/AllocationCounter.h"
#include "world/WorldComponents.h"

namespace {

// The player's forward movement per physics step: faster than the police, so the run goes on.
constexpr float kRidePerStep = 0.1f;

std::string slot(const char* name, float x) {
  return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [)" +
         std::to_string(x) + R"(, 6, 15]},
        "components": [{"type": "PoliceObjectSpaun", "fields": {
          "thisObject": {"object": "Police/)" +
         name + R"(/Hopter", "component": "PoliceHopterControl"}}}],
        "children": [{"template": "PoliceHopter", "name": "Hopter", "active": false}]})";
}

const std::string kScene = R"({"objects": [
    {"template": "HUD", "name": "HUD"},
    {"name": "Player", "tag": "Player", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "CharacterController"}],
     "children": [{"name": "Hips"}]},
    {"name": "LeftFront", "transform": {"position": [-7, 10, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 40, 100000]}}]},
    {"name": "RightFront", "transform": {"position": [7, 10, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 40, 100000]}}]},
    {"name": "Block", "components": [{"type": "City_Block_Settings",
                                      "fields": {"LenghtBlock": 40}}]},
    {"name": "World", "components": [{"type": "WorldMoover", "fields": {
      "finalWourldObj": {"object": "Block", "component": "City_Block_Settings"},
      "RealObj": [{"object": "Block", "component": "City_Block_Settings"}],
      "ChCo": {"object": "Player", "component": "CharacterController"},
      "policeObject": "Police"}}]},
    {"name": "Police",
     "components": [{"type": "PoliceBack", "fields": {
       "Player": "Police/PlayerPoint", "PoliceMan": "Police/PoliceCar"}}],
     "children": [
       {"name": "PlayerPoint"},
       {"template": "PoliceCar", "name": "PoliceCar"},
       )" + slot("SlotL", -2.0f) +
                           ",\n" + slot("SlotR", 2.0f) + R"(
     ]}
  ]})";

void BM_PoliceThousandSteps(benchmark::State& state) {
  orbek::registerRenderComponents();
  orbek::registerUiComponents();
  orbek::registerAudioComponents();
  orbek::registerPhysicsComponents();
  orbek::registerSettingsComponents();
  orbek::registerHudComponents();
  orbek::registerPlayerComponents();
  orbek::registerWorldComponents();
  orbek::ContentDirectory::set(ORBEK_CONTENT_DIR);
  orbek::Engine engine;
  orbek::SceneLoader::registerSceneText(engine.scenes(), "Police", kScene, "police.json");
  if (!engine.scenes().loadScene("Police")) {
    state.SkipWithError(engine.scenes().lastError().c_str());
    return;
  }
  orbek::SceneObject& player = *engine.findObject("Player");
  orbek::SceneObject& carrier = *engine.findObject("Police");
  // Two frames: the helicopters spawn in the first and start before the second.
  engine.advanceFrame(1.0f / 50.0f);
  engine.advanceFrame(1.0f / 50.0f);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = orbek::bench::allocationCount.load();
    for (int i = 0; i < 1000; ++i) {
      player.node().translate({0.0f, 0.0f, kRidePerStep});
      glm::vec3 police = carrier.node().position();
      police.z = player.node().position().z;
      carrier.node().setPosition(police);
      engine.runPhysicsSteps(1);
    }
    allocations += orbek::bench::allocationCount.load() - before;
  }
  const double steps = 1000.0 * static_cast<double>(state.iterations());
  state.counters["per_step"] =
      benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}
BENCHMARK(BM_PoliceThousandSteps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
