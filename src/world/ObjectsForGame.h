#pragma once

#include "platform/scene/TemplateRef.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SceneObject;

// One entry of a scene's list of mode-specific objects: what to make, where, and for which
// game mode and headset.
struct ObjectsForGame {
  static void reflect(TypeBuilder<ObjectsForGame>& t);

  ORBEKSittings::modesGame mode = ORBEKSittings::modesGame::unknow;  // unknow: either mode
  bool Only_GVR = false;                                             // only on the cardboard holder
  TemplateRef What;
  SceneObject* Where = nullptr;             // the copy's parent
  bool DontDestroyOnLoad = false;           // one copy for the process, kept across scene loads
  bool DontActiveIfDoubleMenuLoad = false;  // starts inactive once the menu was entered before
};

}  // namespace orbek
