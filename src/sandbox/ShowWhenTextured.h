#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Keeps its object's mesh hidden until something gives the mesh's material a texture: a
// screen that shows the body tracker's camera stays out of sight while no tracker sends one.
//
// Scene data: {"type": "ShowWhenTextured"}
class ShowWhenTextured : public Component {
 public:
  const char* typeName() const override { return "ShowWhenTextured"; }
  static void reflect(TypeBuilder<ShowWhenTextured>& t);

  void onStart() override;
  void onAfterFrame() override;

 private:
  void update();
};

}  // namespace orbek
