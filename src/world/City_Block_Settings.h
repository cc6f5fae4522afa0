#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SceneObject;

// A bare piece of road of the ring the world mover recycles. What happens on it comes from
// the stuff object attached to it while it is far ahead (cross traffic, bonus points,
// destructible objects), taken back once the player has passed.
class City_Block_Settings : public Component {
 public:
  // The physics layer of the blocks' buildings (their "layer" in scene data): what the police
  // slots' centring rays look for, so that cars, bonuses and the player in the way don't count.
  static constexpr int kBuildingsLayer = 8;
  const char* typeName() const override { return "City_Block_Settings"; }
  static void reflect(TypeBuilder<City_Block_Settings>& t);

  float LenghtBlock = 0.0f;   // along z, in world units
  SceneObject* go = nullptr;  // the stuff object attached, if any

  bool HaveStuff() const { return go != nullptr; }
  // Attaches a stuff object at the block's place and hands it the bonuses.
  void InitStuff(SceneObject& stuff, const std::vector<SceneObject*>& bonuses);
  void ShowStuff();
  // Takes the bonuses back from the stuff object, switched off; nullptr without stuff.
  const std::vector<SceneObject*>* RebackBonuses();
  // Detaches the stuff object, switched off; nothing without stuff.
  SceneObject* ReBackStuff();
};

}  // namespace orbek
