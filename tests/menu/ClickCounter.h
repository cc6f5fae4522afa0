#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek::testing {

// A bound click action's target that counts how often it ran.
struct ClickCounter : Component {
  const char* typeName() const override { return "ClickCounter"; }
  static void reflect(TypeBuilder<ClickCounter>& t) { t.operation("Count", &ClickCounter::Count); }
  void Count() { ++count; }
  int count = 0;

  static void registerForTests() { ComponentRegistry::add<ClickCounter>("ClickCounter"); }
};

}  // namespace orbek::testing
