#pragma once

namespace orbek {

// Registers the world's components (the world mover) with the scene loader.
void registerWorldComponents();

// Lists the class-wide state of the world classes for ClassState::resetAll(). Calling it again
// adds nothing.
void registerWorldClassState();

}  // namespace orbek
