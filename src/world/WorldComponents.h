#pragma once

namespace orbek {

// Registers the world's components (the world mover) with the scene loader.
void registerWorldComponents();

}  // namespace orbek
