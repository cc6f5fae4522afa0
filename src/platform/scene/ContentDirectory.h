#pragma once

#include <filesystem>
#include <string>

namespace orbek {

// The folder scene data is read from: scenes as <dir>/scenes/<name>.json and templates as
// <dir>/templates/<name>.json. "content" (relative to the working directory) unless the
// application points it elsewhere at start-up. Class-wide state, reset between tests.
class ContentDirectory {
 public:
  static void set(std::filesystem::path directory);
  static const std::filesystem::path& get();

  static std::filesystem::path sceneFile(const std::string& name);
  static std::filesystem::path templateFile(const std::string& name);
  // A name that stays inside its folder: not empty, no path separators, not "." or "..".
  static bool isPlainName(const std::string& name);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
