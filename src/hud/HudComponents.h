#pragma once

namespace orbek {

// Registers the head-up display's components with the scene loader.
void registerHudComponents();

// Lists the class-wide state of the hud classes for ClassState::resetAll(). Calling it again
// adds nothing.
void registerHudClassState();

}  // namespace orbek
