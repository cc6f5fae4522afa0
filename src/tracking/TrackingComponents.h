#pragma once

namespace orbek {

// Makes the tracking components and their enumerations known to scene data by name.
void registerTrackingComponents();

// Lists the class-wide state of the tracking classes, and of the engine modules they build on,
// for ClassState::resetAll(). Calling it again adds nothing.
void registerTrackingClassState();

}  // namespace orbek
