#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace orbek {

void Random::resetClassState() {
  setSeed(kDefaultSeed);
}

namespace {
constexpr uint32_t kUnitSteps = (1u << 24) - 1u;  // a float holds 24 bits exactly
}  // namespace

void Random::setSeed(uint32_t seed) {
  engine_.seed(seed);
}

float Random::value() {
  return static_cast<float>(nextBits() >> 8) / static_cast<float>(kUnitSteps);
}

float Random::range(float a, float b) {
  const float t = value();
  // Written as a weighted sum so that t = 0 and t = 1 give a and b exactly; the clamp keeps
  // rounding from stepping past either end.
  const float blended = a * (1.0f - t) + b * t;
  return std::clamp(blended, std::min(a, b), std::max(a, b));
}

int Random::range(int a, int b) {
  if (b <= a)
    return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // Draws below `limit` fall evenly on every residue; the rest are drawn again.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t bits = nextBits();
  while (bits >= limit)
    bits = nextBits();
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(bits % span));
}

glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    const glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f)
      return p;
  }
}

glm::vec3 Random::onUnitSphere() {
  for (;;) {
    const glm::vec3 p = insideUnitSphere();
    const float squaredLength = glm::dot(p, p);
    if (squaredLength > 1e-4f)
      return p / std::sqrt(squaredLength);
  }
}

}  // namespace orbek
