#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Marks an object that turns with the phone-sensor head rotation. A tag only: it carries no
// data and no behaviour, and scene objects bear it to be found by type.
class IMUMarkerRotation : public Component {
 public:
  const char* typeName() const override { return "IMUMarkerRotation"; }
  static void reflect(TypeBuilder<IMUMarkerRotation>& t);
};

}  // namespace orbek
