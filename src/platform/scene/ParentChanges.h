#pragma once

#include <cstdint>

namespace orbek {

// Counts the re-parentings of nodes in the process, so that a system caching what hangs below
// what (the physics world: which body a box belongs to) can tell in one comparison whether any
// node changed parent since it last looked. Only ever grows while a test runs.
class ParentChanges {
 public:
  static uint64_t count() { return count_; }
  static void note() { ++count_; }

 private:
  static inline uint64_t count_ = 0;
};

}  // namespace orbek
