#pragma once

namespace orbek {

// Makes the tracking components and their enumerations known to scene data by name.
void registerTrackingComponents();

}  // namespace orbek
