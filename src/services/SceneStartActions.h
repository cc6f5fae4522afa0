#pragma once

#include "platform/scene/ActionList.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Runs calls bound in scene data once, when its scene starts (a scene that sets something up
// for the player before the first frame, without a control to press).
class SceneStartActions : public Component {
 public:
  const char* typeName() const override { return "SceneStartActions"; }
  static void reflect(TypeBuilder<SceneStartActions>& t);

  ActionList actions;

  void onStart() override { actions.invoke(); }
};

}  // namespace orbek
