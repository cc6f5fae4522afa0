#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Shows the desktop controls in the Text on its own object, each time it is enabled. The
// words come from the application (which knows its keys) through setHintText before the
// scene loads; a short default stands in until then. The text's font is made smaller where
// needed so that the whole hint fits the text's rectangle.
//
// Scene data: {"type": "ControlsHint"} next to a Text.
class ControlsHint : public Component {
 public:
  static constexpr const char* kDefaultText = "Esc: quit \u00b7 mouse: look";

  const char* typeName() const override { return "ControlsHint"; }
  static void reflect(TypeBuilder<ControlsHint>& t);

  // Class-wide, reset between tests.
  static void setHintText(std::string text);
  static const std::string& hintText();

  void onEnable() override;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
