#pragma once

namespace orbek {

// Registers the sandbox scene's components by their class names (SandboxStreet,
// ControlsHint, Spinner). Calling it again does nothing.
void registerSandboxComponents();

// Lists the class-wide state of the sandbox classes for ClassState::resetAll(). Calling it again
// adds nothing.
void registerSandboxClassState();

}  // namespace orbek
