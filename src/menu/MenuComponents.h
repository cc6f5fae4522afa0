#pragma once

namespace orbek {

// Makes the menu and VR interface components known to scene data.
void registerMenuComponents();

// Lists the class-wide state of the menu classes for ClassState::resetAll(). Calling it again
// adds nothing.
void registerMenuClassState();

}  // namespace orbek
