#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Marks an object as carrying marker data for the phone-sensor head rotation. A tag only: it
// carries no data and no behaviour, and scene objects bear it to be found by type.
class MarkerData : public Component {
 public:
  const char* typeName() const override { return "MarkerData"; }
  static void reflect(TypeBuilder<MarkerData>& t);
};

}  // namespace orbek
