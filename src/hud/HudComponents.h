#pragma once

namespace orbek {

// Registers the head-up display's components with the scene loader.
void registerHudComponents();

}  // namespace orbek
