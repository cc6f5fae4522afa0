#pragma once

namespace orbek {

// Makes the settings and flow components known to scene data.
void registerSettingsComponents();

}  // namespace orbek
