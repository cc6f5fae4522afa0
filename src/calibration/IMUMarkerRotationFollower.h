#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// A tag of the phone-sensor head rotation's scenes, for an object that follows a marked
// rotation. It carries no data and no behaviour: scene objects bear it only so that they can be
// told apart.
class IMUMarkerRotationFollower : public Component {
 public:
  const char* typeName() const override { return "IMUMarkerRotationFollower"; }
  static void reflect(TypeBuilder<IMUMarkerRotationFollower>& t);
};

}  // namespace orbek
