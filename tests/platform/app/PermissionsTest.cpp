/*
 * Checks that permissions are granted by default, that setGranted can refuse a single one, and
 * that each request is recorded and logged with its outcome. A request does not change the answer:
 * only setGranted does.
 */
#include "platform/app/Permissions.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace orbek {
namespace {

TEST(PermissionsTest, DesktopGrantsEveryRequestAndLogsIt) {
  testing::LogCapture log;
  const std::vector<std::string> asked = {Permissions::kExternalStorageWrite,
                                          Permissions::kExternalStorageRead,
                                          Permissions::kCoarseLocation};
  for (const auto& name : asked) {
    // Granted even before it is requested.
    EXPECT_TRUE(Permissions::hasPermission(name));
    Permissions::requestPermission(name);
  }
  // Compared as a whole list, so the order of requests counts and nothing else may have been
  // recorded before.
  EXPECT_EQ(Permissions::requestedPermissions(), asked);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "info: Permission requested: android.permission.WRITE_EXTERNAL_STORAGE (granted "
                "on this platform)",
                "info: Permission requested: android.permission.READ_EXTERNAL_STORAGE (granted "
                "on this platform)",
                "info: Permission requested: android.permission.ACCESS_COARSE_LOCATION (granted "
                "on this platform)"}));
}

TEST(PermissionsTest, RefusedPermissionStaysRefusedWhenRequested) {
  Permissions::setGranted(Permissions::kCoarseLocation, false);
  // Created after the refusal, so the one expected line comes from the request.
  testing::LogCapture log;
  Permissions::requestPermission(Permissions::kCoarseLocation);

  EXPECT_FALSE(Permissions::hasPermission(Permissions::kCoarseLocation));
  // The refusal applies to the named permission alone.
  EXPECT_TRUE(Permissions::hasPermission(Permissions::kExternalStorageWrite));
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{
                "info: Permission requested: android.permission.ACCESS_COARSE_LOCATION "
                "(denied on this platform)"});

  // Shows that a refusal can be undone, and leaves the permission granted again.
  Permissions::setGranted(Permissions::kCoarseLocation, true);
  EXPECT_TRUE(Permissions::hasPermission(Permissions::kCoarseLocation));
}

}  // namespace
}  // namespace orbek
