#pragma once

namespace orbek {

// Lists the class-wide state of the application layer, and of the modules it builds on, for
// ClassState::resetAll(). Calling it again adds nothing.
void registerAppClassState();

}  // namespace orbek
