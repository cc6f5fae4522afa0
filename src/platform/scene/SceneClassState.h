#pragma once

namespace orbek {

// Lists the class-wide state of the scene runtime and its data, and of the modules it builds on,
// for ClassState::resetAll(). Calling it again adds nothing.
void registerSceneClassState();

}  // namespace orbek
