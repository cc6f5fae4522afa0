#pragma once

namespace orbek {

// How a force or torque given to a rigid body is applied.
enum class ForceMode {
  Force,           // continuous: acts over the next physics step, scaled by the body's mass
  Acceleration,    // continuous, whatever the mass
  Impulse,         // at once: a change of momentum
  VelocityChange,  // at once, whatever the mass
};

}  // namespace orbek
