#pragma once

#include <cstdint>

namespace orbek {

// Most physics steps or frames a count of scene data may hold: hours of play, far from where
// a counter running up to it overflows.
inline constexpr int32_t kMaxSceneSteps = 1'000'000;

}  // namespace orbek
