/*
 * Multiplies a small turn, scaled by the frame's delta time, onto the left of the current
 * rotation, which keeps the axis in the parent's space.
 */
#include "sandbox/Spinner.h"

#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void Spinner::reflect(TypeBuilder<Spinner>& t) {
  t.field("degreesPerSecond", &Spinner::degreesPerSecond_);
  t.field("axis", &Spinner::axis_);
}

void Spinner::onFrame() {
  Node& n = node();
  n.setLocalRotation(math::angleAxis(degreesPerSecond_ * Time::deltaTime(), axis_) *
                     n.localRotation());
}

}  // namespace orbek
