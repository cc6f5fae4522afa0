#pragma once

#include <functional>

namespace orbek {

// Class-wide state (registered instances, process-wide records) is kept in plain statics
// owned by their class. Each such class registers how to return to its initial state so
// that the test harness can give every test a fresh process-like start.
class ClassState {
 public:
  // Registers a reset; returns true so it can initialise a static (see ORBEK_CLASS_STATE).
  static bool registerReset(std::function<void()> reset);
  // Runs every registered reset, in registration order.
  static void resetAll();
};

}  // namespace orbek

#define ORBEK_CLASS_STATE_CAT2(a, b) a##b
#define ORBEK_CLASS_STATE_CAT(a, b) ORBEK_CLASS_STATE_CAT2(a, b)
// Use at namespace scope in a .cpp: ORBEK_CLASS_STATE([] { MyClass::instance = nullptr; });
#define ORBEK_CLASS_STATE(fn)                                                            \
  [[maybe_unused]] static const bool ORBEK_CLASS_STATE_CAT(orbekClassState_, __LINE__) = \
      ::orbek::ClassState::registerReset(fn)
