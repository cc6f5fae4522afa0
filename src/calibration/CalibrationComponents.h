#pragma once

namespace orbek {

// Makes the calibration and orientation components known to scene data.
void registerCalibrationComponents();

}  // namespace orbek
