#pragma once

// Set-up the benchmarks of game scenes share: the components the game's templates are made of,
// the content folder they are read from, and small scenes built from those templates (the HUD
// alone; the police street of the world tests). Header-only: each benchmark program includes
// it once.
#include <string>

#include "hud/HudComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerComponents.h"
#include "settings/SettingsComponents.h"
#include "world/WorldComponents.h"

namespace orbek::bench {

// Registers what the HUD, player and world templates use and points at the game's content.
inline void registerGameTemplates() {
  registerRenderComponents();
  registerUiComponents();
  registerAudioComponents();
  registerPhysicsComponents();
  registerSettingsComponents();
  registerHudComponents();
  registerPlayerComponents();
  registerWorldComponents();
  ContentDirectory::set(ORBEK_CONTENT_DIR);
}

// The game's HUD template, alone in a scene.
inline const char* const kHudScene = R"({"objects": [{"template": "HUD", "name": "HUD"}]})";

// A helicopter slot of the police carrier at `x` across the street.
inline std::string policeSlot(const char* name, float x) {
  return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [)" +
         std::to_string(x) + R"(, 6, 15]},
        "components": [{"type": "PoliceObjectSpaun", "fields": {
          "thisObject": {"object": "Police/)" +
         name + R"(/Hopter", "component": "PoliceHopterControl"}}}],
        "children": [{"template": "PoliceHopter", "name": "Hopter", "active": false}]})";
}

// A street between two building fronts with the HUD, the player's capsule, one block, the world
// mover, and the police: the patrol car chasing and two helicopters in their spawner slots.
inline std::string policeStreet() {
  return R"({"objects": [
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
       )" +
         policeSlot("SlotL", -2.0f) + ",\n" + policeSlot("SlotR", 2.0f) + R"(
     ]}
  ]})";
}

}  // namespace orbek::bench
