#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/ParticleSettings.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/QuadSourceComponent.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Billboard particles: emitted in bursts (emit) or continuously while playing, moved each
// frame by their velocity and gravity in game time, coloured and sized over their life, and
// drawn facing the camera. Start values come from the game's Random, so a run with the same
// seed gives the same particles. The pool is allocated once for maxParticles; steady
// emission and expiry allocate nothing.
class ParticleEmitter : public QuadSourceComponent {
 public:
  struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
  };

  const char* typeName() const override { return "ParticleEmitter"; }
  static void reflect(TypeBuilder<ParticleEmitter>& t);

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

  // Emits n particles now, playing or not (as many as the pool has room for).
  void emit(int count);
  // Starts (or restarts) continuous emission and the emission cycle.
  void play();
  // Stops emitting; particles alive live out their lives.
  void stop();
  // Removes every particle at once.
  void clear();
  // As a new emitter: no particles, not playing, its cycle and emission at their start (a
  // pooled effect used again).
  void reset();
  // True between play() and stop() (or the end of a cycle that does not loop).
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Capacity of the pool's storage (steady for a steady maximum).
  size_t poolCapacity() const { return particles_.capacity(); }

  // Advances emission and every particle by dt seconds (the frame hook does this with the
  // frame's game time).
  void simulate(float dt);

  // Position, colour and size of a particle as drawn.
  glm::vec3 worldPosition(const Particle& particle) const;
  Color colorOf(const Particle& particle) const;
  float sizeOf(const Particle& particle) const;

  void onEnable() override;
  void onFrame() override;
  void submitQuads(QuadBatch& batch, const QuadView& view) override;

 private:
  void reservePool();
  void spawn();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emissionDebt_ = 0.0f;  // fractional particles owed by the rate
};

}  // namespace orbek
