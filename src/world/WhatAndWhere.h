#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "world/ObjectsForGame.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SceneObject;

// Fills a scene at its creation with the objects of the current game mode and headset: the
// sensor mode's avatar or the phone's pointer, the cardboard holder's extras, one persistent
// copy of what must outlive the scene.
class WhatAndWhere : public Component {
 public:
  const char* typeName() const override { return "WhatAndWhere"; }
  static void reflect(TypeBuilder<WhatAndWhere>& t);

  std::vector<ObjectsForGame> obj;

  void create(const ObjectsForGame& curent);
  SceneObject& INC(const ObjectsForGame& curent);

  void onCreate() override;
};

}  // namespace orbek
