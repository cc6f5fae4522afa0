#pragma once

#include <string>
#include <vector>

namespace orbek {

// Android runtime permissions. On the desktop every permission is granted, and each request
// is logged and remembered; tests can refuse one to follow the game's other paths.
// Class-wide state, used from the main thread.
class Permissions {
 public:
  static constexpr const char* kExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr const char* kExternalStorageRead = "android.permission.READ_EXTERNAL_STORAGE";
  static constexpr const char* kCoarseLocation = "android.permission.ACCESS_COARSE_LOCATION";

  static bool hasPermission(const std::string& name);
  // Asks for a permission without waiting for an answer, as the system dialog would.
  static void requestPermission(const std::string& name);
  // Every request, in order (repeated requests included).
  static const std::vector<std::string>& requestedPermissions();
  // Grants or refuses a permission on this platform (tests).
  static void setGranted(const std::string& name, bool granted);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
