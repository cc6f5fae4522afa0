#pragma once

#include <string>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "world/CarSpaun.h"
#include "world/City_Block_Settings.h"
#include "world/WorldMoover.h"

namespace orbek {

// A stuff object built in code: two lanes between x = -10 and x = 10, `cars` cars a lane,
// `points` bonus points along the block, all switched off as a free stuff object is.
inline CarSpaun& buildStuff(Engine& engine, SceneObject& player, const std::string& name,
                            int cars = 2, int points = 4) {
  SceneObject& root = engine.createObject(name);
  root.setActive(false);
  auto child = [&](const std::string& part, const glm::vec3& at) -> SceneObject& {
    SceneObject& made = engine.createObject(name + "_" + part);
    made.node().setParent(&root.node());
    made.node().setLocalPosition(at);
    return made;
  };
  CarSpaun& traffic = *root.addComponent<CarSpaun>();
  traffic.L_pointSpaun = &child("L", {-10.0f, 0.0f, 0.0f});
  traffic.R_pointSpaun = &child("R", {10.0f, 0.0f, 3.0f});
  traffic.Player = &player;
  for (int i = 0; i < cars; ++i) {
    traffic.RealCar_L.push_back(&child("CarL" + std::to_string(i), {0.0f, 0.5f, -1.5f}));
    traffic.RealCar_R.push_back(&child("CarR" + std::to_string(i), {0.0f, 0.5f, 1.5f}));
  }
  for (int i = 0; i < points; ++i)
    traffic.bonuse_PointSpaune.push_back(
        &child("Point" + std::to_string(i), {static_cast<float>(i), 1.0f, 0.0f}));
  return traffic;
}

// The game scene's world in miniature, built the way the loader builds it (references first,
// then the mover switched on): the player's capsule at the origin, a ring of blocks of one
// length laid end to end from z = 0, one free stuff object a block, a pool of bonuses, the
// final block carrying its own stuff object, and the police carrier.
struct CityRig {
  struct Shape {
    int blocks = 3;
    float length = 20.0f;
    int bonuses = 6;
    int32_t stepCount = 10;
  };

  explicit CityRig(Engine& engine, Shape shape) : engine(engine) {
    player = &engine.createObject("Player");
    player->setTag("Player");
    capsule = player->addComponent<CharacterController>();
    police = &engine.createObject("Police");
    police->node().setPosition({4.0f, 2.0f, -30.0f});
    SceneObject& world = engine.createObject("World");
    world.setActive(false);
    mover = world.addComponent<WorldMoover>();
    for (int i = 0; i < shape.blocks; ++i)
      mover->RealObj.push_back(&block("Block" + std::to_string(i), shape.length, i));
    finalBlock = &block("Final", shape.length, -10);
    finalBlock->object().setActive(false);
    finalStuff = &buildStuff(engine, *player, "FinalStuff");
    finalBlock->go = &finalStuff->object();
    for (int i = 0; i < shape.blocks; ++i) {
      stuffs.push_back(&buildStuff(engine, *player, "Stuff" + std::to_string(i)));
      mover->stuff.push_back(&stuffs.back()->object());
    }
    for (int i = 0; i < shape.bonuses; ++i) {
      SceneObject& b = engine.createObject("Bonus" + std::to_string(i));
      b.setActive(false);
      mover->bonus.push_back(&b);
    }
    mover->finalWourldObj = finalBlock;
    mover->ChCo = capsule;
    mover->policeObject = police;
    mover->WorldStepCount = shape.stepCount;
    world.setActive(true);
  }

  City_Block_Settings& block(const std::string& name, float length, int slot) {
    SceneObject& made = engine.createObject(name);
    made.node().setPosition({0.0f, 0.0f, length * static_cast<float>(slot)});
    City_Block_Settings& settings = *made.addComponent<City_Block_Settings>();
    settings.LenghtBlock = length;
    return settings;
  }

  float playerZ() const { return player->node().position().z; }

  Engine& engine;
  SceneObject* player = nullptr;
  CharacterController* capsule = nullptr;
  SceneObject* police = nullptr;
  WorldMoover* mover = nullptr;
  City_Block_Settings* finalBlock = nullptr;
  CarSpaun* finalStuff = nullptr;
  std::vector<CarSpaun*> stuffs;
};

}  // namespace orbek
