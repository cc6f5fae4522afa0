#pragma once

namespace orbek {

// Class-wide state (registered instances, process-wide records) is kept in plain statics
// owned by their class; each such class has a static resetClassState() that returns it to
// how a fresh process has it. Every module lists its classes' resets in one function
// (register<Module>ClassState(), or with the subsystem's component registration), which adds
// them here, so that the test harness gives every test a fresh process-like start through
// this one place. Nothing adds itself: what is reset is what those lists name.
class ClassState {
 public:
  using Reset = void (*)();
  // Adds a class's reset; adding the same one again changes nothing.
  static void add(Reset reset);
  // Runs every added reset, in the order they were first added.
  static void resetAll();
};

}  // namespace orbek
