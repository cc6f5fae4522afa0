// gtest main for every test program: each test starts with fresh class-wide state.
#include <gtest/gtest.h>

#include "platform/core/ClassState.h"

namespace {
class ResetClassState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { orbek::ClassState::resetAll(); }
  void OnTestEnd(const ::testing::TestInfo&) override { orbek::ClassState::resetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetClassState);
  return RUN_ALL_TESTS();
}
