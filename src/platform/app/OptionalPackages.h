#pragma once

#include <functional>
#include <string>

namespace orbek {

// Optional integration packages (a headset's display recentre, a viewer's recentre) reached by
// name at run time, so the game builds and runs the same whether a package is there or not.
// A package that is installed provides its operations under dotted names such as
// "HeadsetPackage.Display.RecenterPose"; the game asks for a name and gets nothing back when
// no package provides it. Frame thread only.
class OptionalPackages {
 public:
  using Operation = std::function<void()>;

  // Makes `name` available (a later provide of the same name replaces it).
  static void provide(const std::string& name, Operation operation);
  static void withdraw(const std::string& name);
  // The operation under that name, or an empty function when no package provides it.
  static Operation find(const std::string& name);
  static bool has(const std::string& name);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
