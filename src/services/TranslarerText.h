#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// A menu or tutorial label that reads differently with the depth sensor (hands and body) and
// with the phone alone: it picks its text once, at start, from the game mode.
class TranslarerText : public Component {
 public:
  const char* typeName() const override { return "TranslarerText"; }
  static void reflect(TypeBuilder<TranslarerText>& t);

  std::string AltText_Sensor;
  std::string AltText_Card;

  void onStart() override;
};

}  // namespace orbek
