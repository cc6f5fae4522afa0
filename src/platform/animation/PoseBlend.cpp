/*
 * Lists a blend's settings under their scene data names and turns a parameter value into pose B's
 * share.
 */
#include "platform/animation/PoseBlend.h"

#include "platform/core/Maths.h"

namespace orbek {

void PoseBlend::reflect(TypeBuilder<PoseBlend>& t) {
  t.field("parameter", &PoseBlend::parameter);
  t.field("minimum", &PoseBlend::minimum);
  t.field("maximum", &PoseBlend::maximum);
  t.field("poseA", &PoseBlend::poseA);
  t.field("poseB", &PoseBlend::poseB);
}

float PoseBlend::weight(float value) const {
  // With limits -1 and 1, a value of 0.5 gives 1.5 / 2 = 0.75.
  return math::inverseLerp(minimum, maximum, value);
}

}  // namespace orbek
