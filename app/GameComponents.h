#pragma once

namespace orbek {

// Makes every component of the engine and the game known to scene data by name. Safe to call
// more than once.
void registerGameComponents();

// Lists the class-wide state of every engine module and game subsystem for
// ClassState::resetAll() (registering the components lists it too). Calling it again adds
// nothing.
void registerGameClassState();

}  // namespace orbek
