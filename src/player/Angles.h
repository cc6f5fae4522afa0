#pragma once

#include <cstdint>

namespace orbek {

template <class T>
class TypeBuilder;

// One damage band of the player's collisions: the directions of hit, in degrees from straight
// ahead, that cost the ride the same share of its speed.
struct Angles {
  float min = 0.0f;        // inclusive
  float max = 0.0f;        // exclusive
  int32_t koefDamage = 0;  // speed the world mover loses, in its own steps

  // The angle lies in the band.
  bool operator==(float angle) const { return min <= angle && angle < max; }

  static void reflect(TypeBuilder<Angles>& t);
};

}  // namespace orbek
