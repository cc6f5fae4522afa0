#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Curve.h"
#include "platform/core/Gradient.h"
#include "platform/render/QuadBatch.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Texture;

enum class EmitterShape : uint8_t {
  Cone,    // directions within coneAngle of the node's forward (+z), from a disc of `radius`
  Sphere,  // any direction, from a ball of `radius`
};

enum class SimulationSpace : uint8_t {
  Local,  // particles move with the emitter's node (an effect on a moving object)
  World,  // particles stay where they were emitted when the node moves on
};

// How an emitter's particles start and age. Changes to the start lifetime, speed, size and
// shape apply to particles emitted afterwards; the colours and the size over life to all.
struct ParticleSettings {
  // The pool's size: at most this many particles live at once; emissions beyond are dropped.
  int maxParticles = 100;
  // Continuous emission while playing, particles per second of game time (0: only emit()).
  float rateOverTime = 0.0f;
  // Length of one emission cycle, seconds; without looping the emitter stops after it.
  float duration = 5.0f;
  bool looping = true;
  bool playOnEnable = false;

  // Each particle draws its start values uniformly between min and max.
  float startLifetimeMin = 1.0f;
  float startLifetimeMax = 1.0f;
  float startSpeedMin = 5.0f;
  float startSpeedMax = 5.0f;
  float startSizeMin = 1.0f;  // world units
  float startSizeMax = 1.0f;
  Color startColor = Color::white();

  EmitterShape shape = EmitterShape::Cone;
  float coneAngle = 25.0f;  // degrees from the axis
  float radius = 0.0f;      // of the emitting disc or ball, world units
  SimulationSpace space = SimulationSpace::Local;
  // Times the world's gravity (9.81 down) acting on the particles.
  float gravityModifier = 0.0f;

  // Multiplies the start colour, by the particle's age as a share of its life.
  Gradient colorOverLifetime;
  // Multiplies the start size, by age share; no keys: the size stays.
  Curve sizeOverLifetime;

  // Not owned; nullptr: the shared soft glow.
  const Texture* texture = nullptr;
  BlendMode blend = BlendMode::Additive;
  int sortOrder = 0;
  uint32_t layers = 1;

  // Scene data: an object of the fields above by their names ("texture" by name).
  static void reflect(TypeBuilder<ParticleSettings>& t);
};

}  // namespace orbek
