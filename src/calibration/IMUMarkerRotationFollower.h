#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Marks an object that follows a marker turned by the phone-sensor head rotation. A tag
// only: it carries no data and no behaviour, and scene objects bear it to be found by type.
class IMUMarkerRotationFollower : public Component {
 public:
  const char* typeName() const override { return "IMUMarkerRotationFollower"; }
  static void reflect(TypeBuilder<IMUMarkerRotationFollower>& t);
};

}  // namespace orbek
