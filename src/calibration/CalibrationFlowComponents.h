#pragma once

namespace orbek {

// Makes the calibration's flow components (the menu's start sequence, the head source and
// the headset recentring) known to scene data.
void registerCalibrationFlowComponents();

}  // namespace orbek
