#pragma once

namespace orbek {

// Registers the player's components (gun, destructible objects) with the scene loader.
void registerPlayerComponents();

// Lists the class-wide state of the player classes for ClassState::resetAll(). Calling it again
// adds nothing.
void registerPlayerClassState();

}  // namespace orbek
