#pragma once

namespace orbek {

// Lists the class-wide state of the UI, and of the modules it builds on, for
// ClassState::resetAll(). Calling it again adds nothing.
void registerUiClassState();

}  // namespace orbek
