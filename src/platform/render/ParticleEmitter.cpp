/*
 * Each frame simulate ages and moves the living particles, erases the expired ones, and then turns
 * the emission rate into a call of emit. Both emit and play fit the pool to maxParticles first,
 * because the settings can change at any time. Drawing later reads the same vector and makes a
 * billboard of each visible particle. Positions are stored in the simulation space, so they go
 * through worldPosition before they are drawn.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Maths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/GlowTexture.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {
namespace {

constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

// A direction within `degrees` of +z, uniform over that cap of the sphere.
glm::vec3 directionInCone(float degrees) {
  const float cosMax = std::cos(std::clamp(degrees, 0.0f, 180.0f) * math::kDeg2Rad);
  // Equal steps in cosine cover equal areas of a sphere, so the cosine is drawn evenly rather than
  // the angle, which would crowd directions around the axis. With 90 degrees, cosMax is 0 and a
  // draw of 0.5 gives a direction 60 degrees off the axis.
  const float cosTheta = math::lerp(1.0f, cosMax, Random::value());
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = glm::two_pi<float>() * Random::value();
  return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

// A point uniform over the disc of `radius` in the x/y plane.
glm::vec3 pointOnDisc(float radius) {
  // The square root keeps the density even: a draw of 0.25 gives half the radius, which encloses a
  // quarter of the area.
  const float r = radius * std::sqrt(Random::value());
  const float phi = glm::two_pi<float>() * Random::value();
  return {r * std::cos(phi), r * std::sin(phi), 0.0f};
}

}  // namespace

void ParticleEmitter::emit(int count) {
  reservePool();
  const size_t room = static_cast<size_t>(std::max(settings_.maxParticles, 0));
  for (int i = 0; i < count && particles_.size() < room; ++i)
    spawn();
}

void ParticleEmitter::play() {
  reservePool();
  playing_ = true;
  // Particles already alive are kept on a restart; only the cycle and the owed fraction begin
  // again.
  cycleTime_ = 0.0f;
  emissionDebt_ = 0.0f;
}

void ParticleEmitter::stop() {
  playing_ = false;
}

void ParticleEmitter::clear() {
  particles_.clear();
}

void ParticleEmitter::reset() {
  clear();
  playing_ = false;
  cycleTime_ = 0.0f;
  emissionDebt_ = 0.0f;
}

void ParticleEmitter::reservePool() {
  const size_t size = static_cast<size_t>(std::max(settings_.maxParticles, 0));
  // Lowering maxParticles drops the newest particles, since spawn appends and erase_if keeps the
  // order.
  if (particles_.size() > size)
    particles_.resize(size);
  if (particles_.capacity() < size)
    particles_.reserve(size);
}

void ParticleEmitter::spawn() {
  Particle p;
  const bool cone = settings_.shape == EmitterShape::Cone;
  const glm::vec3 direction = cone ? directionInCone(settings_.coneAngle) : Random::onUnitSphere();
  const glm::vec3 offset =
      cone ? pointOnDisc(settings_.radius) : Random::insideUnitSphere() * settings_.radius;
  const float speed = Random::range(settings_.startSpeedMin, settings_.startSpeedMax);
  // The floor keeps the lifetime above zero, because colorOf and sizeOf divide by it.
  p.lifetime =
      std::max(Random::range(settings_.startLifetimeMin, settings_.startLifetimeMax), 1e-4f);
  p.startSize = Random::range(settings_.startSizeMin, settings_.startSizeMax);
  // World particles take the node's position and rotation once, here. Local ones stay in node
  // space and get both at draw time.
  if (settings_.space == SimulationSpace::World) {
    const glm::quat rotation = node().rotation();
    p.position = node().position() + rotation * offset;
    p.velocity = rotation * direction * speed;
  } else {
    p.position = offset;
    p.velocity = direction * speed;
  }
  particles_.push_back(p);
}

void ParticleEmitter::simulate(float dt) {
  if (dt <= 0.0f)
    return;
  // Ageing first, so a particle emitted in this step starts its life at age 0.
  glm::vec3 gravity = kGravity * settings_.gravityModifier;
  // Local positions are rotated by the node when drawn, so gravity is turned the opposite way
  // first and still points down in the world.
  if (settings_.space == SimulationSpace::Local)
    gravity = glm::conjugate(node().rotation()) * gravity;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_)
    return;
  emissionDebt_ += std::max(settings_.rateOverTime, 0.0f) * dt;
  // Only whole particles are emitted and the fraction is carried over: at 25 a second and steps of
  // 0.1, the first step owes 2.5 and emits 2, the next owes 3.0 and emits 3. Particles refused by
  // a full pool are not owed again.
  const int due = static_cast<int>(emissionDebt_);
  emissionDebt_ -= static_cast<float>(due);
  emit(due);
  cycleTime_ += dt;
  if (cycleTime_ >= settings_.duration) {
    // The remainder keeps the overshoot, so 5.1 seconds into a 5 second cycle becomes 0.1. A
    // duration of 0 never reaches fmod and stops emission after one step, even when looping.
    if (settings_.looping && settings_.duration > 0.0f)
      cycleTime_ = std::fmod(cycleTime_, settings_.duration);
    else
      playing_ = false;
  }
}

glm::vec3 ParticleEmitter::worldPosition(const Particle& particle) const {
  if (settings_.space == SimulationSpace::World)
    return particle.position;
  return node().position() + node().rotation() * particle.position;
}

Color ParticleEmitter::colorOf(const Particle& particle) const {
  const float phase = particle.age / particle.lifetime;
  return settings_.startColor * settings_.colorOverLifetime.evaluate(phase);
}

float ParticleEmitter::sizeOf(const Particle& particle) const {
  if (settings_.sizeOverLifetime.keys().empty())
    return particle.startSize;
  return particle.startSize * settings_.sizeOverLifetime.evaluate(particle.age / particle.lifetime);
}

void ParticleEmitter::onEnable() {
  QuadSourceComponent::onEnable();
  reservePool();
  if (settings_.playOnEnable)
    play();
}

void ParticleEmitter::onFrame() {
  simulate(Time::deltaTime());
}

void ParticleEmitter::submitQuads(QuadBatch& batch, const QuadView& view) {
  // One state serves the whole emitter, so its quads can share a draw call where no others sort
  // between them.
  QuadState state;
  state.texture = settings_.texture ? settings_.texture : &GlowTexture::shared();
  state.blend = settings_.blend;
  state.sortOrder = settings_.sortOrder;
  state.layers = settings_.layers;
  for (const Particle& p : particles_) {
    const Color color = colorOf(p);
    const float size = sizeOf(p);
    // At zero alpha both blend modes leave the picture unchanged, so the quad is not submitted.
    if (color.a <= 0.0f || size <= 0.0f)
      continue;
    batch.addBillboard(view, worldPosition(p), {size, size}, 0.0f, color, state);
  }
}

void ParticleEmitter::reflect(TypeBuilder<ParticleEmitter>& t) {
  t.field("settings", &ParticleEmitter::settings_);
  t.operation("play", &ParticleEmitter::play);
  t.operation("stop", &ParticleEmitter::stop);
  t.operation("emit", &ParticleEmitter::emit);
  t.operation("clear", &ParticleEmitter::clear);
}

}  // namespace orbek
