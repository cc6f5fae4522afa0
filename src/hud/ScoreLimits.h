#pragma once

#include <cstdint>

namespace orbek {

// Highest score scene data may start from or add at once.
inline constexpr int32_t kMaxScore = 1'000'000'000;

}  // namespace orbek
