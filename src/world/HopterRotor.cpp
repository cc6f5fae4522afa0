/*
 * Multiplies each frame's turn onto the left of the local rotation, keeping the mast in parent
 * space.
 */
#include "world/HopterRotor.h"

#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"

namespace orbek {

void HopterRotor::onFrame() {
  Node& n = node();
  n.setLocalRotation(math::angleAxis(degreesPerSecond * Time::deltaTime(), mast) *
                     n.localRotation());
}

}  // namespace orbek
