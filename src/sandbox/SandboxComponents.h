#pragma once

namespace orbek {

// Registers the sandbox scene's components by their class names (SandboxStreet,
// ControlsHint, Spinner). Calling it again does nothing.
void registerSandboxComponents();

}  // namespace orbek
