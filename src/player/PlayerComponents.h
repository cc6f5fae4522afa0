#pragma once

namespace orbek {

// Registers the player's components (gun, destructible objects) with the scene loader.
void registerPlayerComponents();

}  // namespace orbek
