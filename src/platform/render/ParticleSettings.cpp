/*
 * Ties each setting to its key in scene data and gives the particle count, rate, duration and
 * lifetimes a range. ParticleEmitter::reflect exposes the whole struct as one field, "settings".
 * Renaming a key here cuts off scene data that uses the old one.
 */
#include "platform/render/ParticleSettings.h"

#include "platform/render/RenderFieldCodecs.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

namespace {
// Most particles one emitter may hold (its pool is made that large).
constexpr int kMaxParticles = 10'000;
// Most particles one emitter may give off a second.
constexpr float kMaxEmissionRate = 10'000.0f;
// Longest cycle or particle life, in seconds.
constexpr float kMaxSeconds = 3600.0f;
}  // namespace

void ParticleSettings::reflect(TypeBuilder<ParticleSettings>& t) {
  // The upper bound matters because reservePool reserves room for the full count at once, however
  // few particles are emitted.
  t.field("maxParticles", &ParticleSettings::maxParticles).range(0, kMaxParticles);
  t.field("rateOverTime", &ParticleSettings::rateOverTime).range(0.0f, kMaxEmissionRate);
  t.field("duration", &ParticleSettings::duration).range(0.0f, kMaxSeconds);
  t.field("looping", &ParticleSettings::looping);
  t.field("playOnEnable", &ParticleSettings::playOnEnable);
  // A lifetime of 0 is within range; spawn raises it to 0.0001 seconds.
  t.field("startLifetimeMin", &ParticleSettings::startLifetimeMin).range(0.0f, kMaxSeconds);
  t.field("startLifetimeMax", &ParticleSettings::startLifetimeMax).range(0.0f, kMaxSeconds);
  // Speeds have no range, and a negative one launches the particle against its direction.
  t.field("startSpeedMin", &ParticleSettings::startSpeedMin);
  t.field("startSpeedMax", &ParticleSettings::startSpeedMax);
  t.field("startSizeMin", &ParticleSettings::startSizeMin);
  t.field("startSizeMax", &ParticleSettings::startSizeMax);
  t.field("startColor", &ParticleSettings::startColor);
  t.field("shape", &ParticleSettings::shape);
  // No range is set here, but directionInCone clamps the angle to 0 to 180 degrees.
  t.field("coneAngle", &ParticleSettings::coneAngle);
  t.field("radius", &ParticleSettings::radius);
  t.field("space", &ParticleSettings::space);
  t.field("gravityModifier", &ParticleSettings::gravityModifier);
  t.field("colorOverLifetime", &ParticleSettings::colorOverLifetime);
  t.field("sizeOverLifetime", &ParticleSettings::sizeOverLifetime);
  t.field("texture", &ParticleSettings::texture);
  t.field("blend", &ParticleSettings::blend);
  t.field("sortOrder", &ParticleSettings::sortOrder);
  t.field("layers", &ParticleSettings::layers);
}

}  // namespace orbek
