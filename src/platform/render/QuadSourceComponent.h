#pragma once

#include "platform/render/QuadSource.h"
#include "platform/scene/Component.h"

namespace orbek {

class RenderSystem;

// A component that draws quads while it is active and enabled: registered with the engine's
// RenderSystem from its enable hook to its disable hook. Subclasses that override the hooks
// call these too.
class QuadSourceComponent : public Component, public QuadSource {
 public:
  ~QuadSourceComponent() override;
  void onEnable() override;
  void onDisable() override;

 private:
  RenderSystem* registeredWith_ = nullptr;
};

}  // namespace orbek
