#pragma once

namespace orbek {

// Lists the class-wide state of body tracking, and of the modules it builds on, for
// ClassState::resetAll(). Calling it again adds nothing.
void registerBodytrackingClassState();

}  // namespace orbek
