#pragma once

namespace orbek {

// Makes the calibration and orientation components known to scene data.
void registerCalibrationComponents();

// Lists the class-wide state of every calibration class (the flow's and the view's too) for
// ClassState::resetAll(). Calling it again adds nothing.
void registerCalibrationClassState();

}  // namespace orbek
