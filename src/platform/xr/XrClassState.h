#pragma once

namespace orbek {

// Lists the class-wide state of the headset layer, and of the modules it builds on, for
// ClassState::resetAll(). Calling it again adds nothing.
void registerXrClassState();

}  // namespace orbek
