/*
 * Turns the node a little further each frame, scaled by frame time so that frame rate does not
 * change the speed.
 */
#include "world/HopterRotor.h"

#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void HopterRotor::onFrame() {
  Node& n = node();
  // At 900 degrees per second, a 0.02 s frame adds 18 degrees.
  n.setLocalRotation(math::angleAxis(degreesPerSecond * Time::deltaTime(), mast) *
                     n.localRotation());
}

void HopterRotor::reflect(TypeBuilder<HopterRotor>& t) {
  t.field("degreesPerSecond", &HopterRotor::degreesPerSecond);
  t.field("mast", &HopterRotor::mast);
}

}  // namespace orbek
