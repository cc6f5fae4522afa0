#pragma once

namespace orbek {

// Lists the class-wide state of the engine's core (the game's random numbers and clock), and of the
// modules it builds on, for ClassState::resetAll(). Calling it again adds nothing.
void registerCoreClassState();

}  // namespace orbek
