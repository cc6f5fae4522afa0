/*
 * Supplies the follower tag's reflect, empty for lack of fields.
 */
#include "calibration/IMUMarkerRotationFollower.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

void IMUMarkerRotationFollower::reflect(TypeBuilder<IMUMarkerRotationFollower>&) {}

}  // namespace orbek
