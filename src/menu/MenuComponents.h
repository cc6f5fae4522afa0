#pragma once

namespace orbek {

// Makes the menu and VR interface components known to scene data.
void registerMenuComponents();

}  // namespace orbek
