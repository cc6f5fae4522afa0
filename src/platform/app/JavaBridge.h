#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace orbek {

class JavaObject;

// A value crossing the bridge: nothing, a primitive, a string or an object reference.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::shared_ptr<JavaObject>>;

// An object on the "Java" side: either a plain handle (an activity, a context) or an
// implementation of a Java interface by the game, whose methods the Java side calls back.
class JavaObject {
 public:
  explicit JavaObject(std::string className) : className_(std::move(className)) {}
  virtual ~JavaObject() = default;
  const std::string& className() const { return className_; }
  // Called by the Java side; an implementation of an interface overrides it.
  virtual JavaValue invoke(const std::string& method, const std::vector<JavaValue>& args);

 private:
  std::string className_;
};

// The outcome of a bridge call: the value, or the failure's text (as the exception's message
// would be on a device).
struct JavaResult {
  bool ok = false;
  JavaValue value;
  std::string error;
  static JavaResult success(JavaValue v) { return {true, std::move(v), {}}; }
  static JavaResult failure(std::string why) { return {false, {}, std::move(why)}; }
};

// A class known to the bridge, with its static fields and static methods.
struct JavaClass {
  using StaticMethod = std::function<JavaResult(const std::vector<JavaValue>&)>;
  std::string name;
  std::map<std::string, JavaValue> staticFields;
  std::map<std::string, StaticMethod> staticMethods;
};

// The desktop stand-in for the Android Java bridge: an in-process registry of named classes.
// A class that is not registered fails like a missing class on a device (a reported failure,
// never a crash). Safe to call from any thread.
class JavaBridge {
 public:
  static void registerClass(JavaClass javaClass);
  static void unregisterClass(const std::string& name);
  static bool hasClass(const std::string& name);

  static JavaResult getStaticField(const std::string& className, const std::string& field);
  static JavaResult callStatic(const std::string& className, const std::string& method,
                               const std::vector<JavaValue>& args);

  // Removes every registered class but the built-in ones (the player activity).
  static void reset();

  // The player activity class and its static field holding the running activity.
  static constexpr const char* kPlayerActivityClass = "com.orbek.player.PlayerActivity";
  static constexpr const char* kCurrentActivityField = "currentActivity";

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
