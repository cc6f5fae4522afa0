#pragma once

namespace orbek {

// Registers the calibration camera view, the sensor disconnect watch and the phone-sensor head
// rotation (with its tag components) for scene data.
void registerCalibrationViewComponents();

}  // namespace orbek
