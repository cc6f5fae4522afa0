#include "platform/core/ClassState.h"

#include <vector>

#include <gtest/gtest.h>

namespace orbek {
namespace {

std::vector<char>& calls() {
  static std::vector<char> seen;
  return seen;
}
void resetA() {
  calls().push_back('a');
}
void resetB() {
  calls().push_back('b');
}

// The game lists its class state every time it registers its components (each launch in one
// process): a list added again must not run its resets twice.
TEST(ClassState, AListAddedAgainRunsEachResetOnceInTheOrderFirstAdded) {
  ClassState::add(&resetB);
  ClassState::add(&resetA);
  ClassState::add(&resetB);
  calls().clear();
  ClassState::resetAll();
  EXPECT_EQ(calls(), (std::vector<char>{'b', 'a'}));
}

}  // namespace
}  // namespace orbek
