#pragma once

#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace orbek {

// The game's random numbers: one class-wide generator, seeded by the engine (from --seed),
// so that a run with the same seed, inputs and time steps is identical. The numbers are
// derived from the generator's raw 32-bit outputs by our own mappings, not by the standard
// library's distributions (whose results differ between library vendors), so a seed gives
// the same numbers on every platform. Main thread only.
class Random {
 public:
  // The seed at process start and after every test's reset.
  static constexpr uint32_t kDefaultSeed = 5489u;

  static void setSeed(uint32_t seed);

  // Uniform in [0, 1], both ends included (steps of 1 / (2^24 - 1)).
  static float value();
  // Uniform between a and b, both ends included (either order).
  static float range(float a, float b);
  // Uniform integer in [a, b), upper end excluded; a when b <= a.
  static int range(int a, int b);
  // A point uniformly distributed in the ball of radius 1.
  static glm::vec3 insideUnitSphere();
  // A direction uniformly distributed over the sphere of radius 1.
  static glm::vec3 onUnitSphere();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  static uint32_t nextBits() { return static_cast<uint32_t>(engine_()); }

  static inline std::mt19937 engine_{kDefaultSeed};
};

}  // namespace orbek
