/*
 * Supplies the tag's reflect, empty because it has nothing to bind.
 */
#include "calibration/IMUMarkerRotation.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

void IMUMarkerRotation::reflect(TypeBuilder<IMUMarkerRotation>&) {}

}  // namespace orbek
