// gtest main for every test program: each test starts with fresh class-wide state.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/core/ClassState.h"
#include "support/ClassStateForTests.h"

namespace {
class ResetClassState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { orbek::ClassState::resetAll(); }
  void OnTestEnd(const ::testing::TestInfo&) override { orbek::ClassState::resetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  // Tests never open a real window or sound card (a run may still choose otherwise).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);  // OpenAL Soft's silent output; loopback is unaffected
  ::testing::InitGoogleTest(&argc, argv);
  orbek::testing::registerClassStateForTests();
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetClassState);
  return RUN_ALL_TESTS();
}
