#include "player/Angles.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

namespace {
// Most speed steps one hit of an obstacle may take off the ride.
constexpr int32_t kMaxDamage = 1'000'000;
}  // namespace

void Angles::reflect(TypeBuilder<Angles>& t) {
  t.field("min", &Angles::min);
  t.field("max", &Angles::max);
  t.field("koefDamage", &Angles::koefDamage).range(0, kMaxDamage);
}

}  // namespace orbek
