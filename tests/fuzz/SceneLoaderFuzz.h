#pragma once

#include <string_view>

namespace orbek::fuzz {

// Feeds arbitrary bytes to the scene loader as scene data (and, before a line "---", as the
// text of a template named "Fuzzed"), then plays two frames of whatever loaded: bound actions,
// template copies in play and the debug dump included. It must never crash, leak or hang;
// refusals are the expected outcome of almost every input.
void runSceneLoader(std::string_view bytes);

}  // namespace orbek::fuzz
