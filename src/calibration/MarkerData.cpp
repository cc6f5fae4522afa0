/*
 * Gives the marker tag an empty reflection: it has no fields.
 */
#include "calibration/MarkerData.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

void MarkerData::reflect(TypeBuilder<MarkerData>&) {}

}  // namespace orbek
