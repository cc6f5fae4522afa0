#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// A tag of the phone-sensor head rotation's scenes, for an object that holds marker data. It
// carries no data and no behaviour: scene objects bear it only so that they can be told apart.
class MarkerData : public Component {
 public:
  const char* typeName() const override { return "MarkerData"; }
  static void reflect(TypeBuilder<MarkerData>& t);
};

}  // namespace orbek
