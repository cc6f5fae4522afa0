#pragma once

#include <vector>

#include "platform/core/Gradient.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class LensFlare;

// Makes the lens flares of a police light or a burning wreck flash: their colour cycles
// through a gradient, one step each physics step.
class LensFlareFlash : public Component {
 public:
  const char* typeName() const override { return "LensFlareFlash"; }
  static void reflect(TypeBuilder<LensFlareFlash>& t);

  std::vector<LensFlare*> lens;
  Gradient colorLight;
  // Phase step per physics step.
  float SpeedLens = 0.0f;
  float t = 0.0f;

  void onPhysicsStep() override;
};

}  // namespace orbek
