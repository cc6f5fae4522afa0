/*
 * Checks a shared table of operations looked up by their full dotted name. A lookup that finds
 * nothing gives an empty callable, so callers test it before calling.
 */
#include "platform/app/OptionalPackages.h"

#include <gtest/gtest.h>

namespace orbek {
namespace {

TEST(OptionalPackages, AMissingPackageGivesNothingWithoutFailing) {
  EXPECT_FALSE(OptionalPackages::has("Viewer.Instance.Recenter"));
  EXPECT_FALSE(OptionalPackages::find("Viewer.Instance.Recenter"));
}

TEST(OptionalPackages, ProvidedOperationsAreFoundByNameUntilWithdrawn) {
  int calls = 0;
  OptionalPackages::provide("Viewer.Instance.Recenter", [&] { ++calls; });
  // Stops the test here if the name is unknown, before an empty operation is called.
  ASSERT_TRUE(OptionalPackages::has("Viewer.Instance.Recenter"));
  OptionalPackages::find("Viewer.Instance.Recenter")();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(OptionalPackages::find("Viewer.Instance"));  // whole names only

  OptionalPackages::provide("Viewer.Instance.Recenter", [&] { calls += 10; });
  OptionalPackages::find("Viewer.Instance.Recenter")();
  // 1 + 10; had the first operation run as well, this would be 12.
  EXPECT_EQ(calls, 11);  // the later provider replaces the first

  // The operations refer to the local counter, so none may stay behind after the test.
  OptionalPackages::withdraw("Viewer.Instance.Recenter");
  EXPECT_FALSE(OptionalPackages::find("Viewer.Instance.Recenter"));
  OptionalPackages::provide("Viewer.Instance.Recenter", {});  // an empty operation is none
  EXPECT_FALSE(OptionalPackages::has("Viewer.Instance.Recenter"));
}

}  // namespace
}  // namespace orbek
