#pragma once

namespace orbek {

// Makes the settings and flow components known to scene data.
void registerSettingsComponents();

// Lists the class-wide state of the settings classes for ClassState::resetAll(). Calling it again
// adds nothing.
void registerSettingsClassState();

}  // namespace orbek
