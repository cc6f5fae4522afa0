#pragma once

namespace orbek {

// Makes every component of the engine and the game known to scene data by name. Safe to call
// more than once.
void registerGameComponents();

}  // namespace orbek
