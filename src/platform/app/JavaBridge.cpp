/*
 * Keeps a table of named classes and answers field reads and static calls from it, turning missing
 * names and thrown exceptions into failed JavaResults. One mutex guards the table; callStatic
 * holds it only while looking up the method and runs a copy after letting go. The table starts
 * with the player activity class, and reset() returns it to that.
 */
#include "platform/app/JavaBridge.h"

#include <exception>

namespace orbek {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, JavaClass> classes;
};

JavaClass playerActivityClass() {
  JavaClass activity;
  activity.name = JavaBridge::kPlayerActivityClass;
  // Each call makes a new activity object, so after a reset the field no longer refers to the
  // object handed out before it.
  activity.staticFields[JavaBridge::kCurrentActivityField] =
      std::make_shared<JavaObject>("android.app.Activity");
  return activity;
}

Registry& registry() {
  // Allocated once and never deleted, so threads still running while the process exits can use the
  // mutex and the table.
  static Registry* theRegistry = [] {
    auto* made = new Registry;
    JavaClass activity = playerActivityClass();
    made->classes.emplace(activity.name, std::move(activity));
    return made;
  }();
  return *theRegistry;
}

}  // namespace

void JavaBridge::resetClassState() {
  reset();
}

JavaValue JavaObject::invoke(const std::string&, const std::vector<JavaValue>&) {
  // An empty JavaValue holds std::monostate, meaning nothing, so a plain handle accepts any method
  // name and does nothing.
  return {};
}

void JavaBridge::registerClass(JavaClass javaClass) {
  auto& reg = registry();
  std::lock_guard lock(reg.mutex);
  std::string name = javaClass.name;
  // Replaces a class of the same name as a whole; fields and methods of the earlier one are not
  // merged in.
  reg.classes[name] = std::move(javaClass);
}

void JavaBridge::unregisterClass(const std::string& name) {
  auto& reg = registry();
  std::lock_guard lock(reg.mutex);
  // The player activity class can be removed too and then stays away until reset() or a new
  // registration. An unknown name changes nothing.
  reg.classes.erase(name);
}

bool JavaBridge::hasClass(const std::string& name) {
  auto& reg = registry();
  std::lock_guard lock(reg.mutex);
  return reg.classes.count(name) > 0;
}

JavaResult JavaBridge::getStaticField(const std::string& className, const std::string& field) {
  auto& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto found = reg.classes.find(className);
  if (found == reg.classes.end())
    return JavaResult::failure("java.lang.ClassNotFoundException: " + className);
  auto value = found->second.staticFields.find(field);
  if (value == found->second.staticFields.end())
    return JavaResult::failure("java.lang.NoSuchFieldError: " + className + "." + field);
  // The value is copied while the lock is held, so it outlives the class's removal; an object
  // reference still shares its object.
  return JavaResult::success(value->second);
}

JavaResult JavaBridge::callStatic(const std::string& className, const std::string& method,
                                  const std::vector<JavaValue>& args) {
  JavaClass::StaticMethod target;
  {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto found = reg.classes.find(className);
    if (found == reg.classes.end())
      return JavaResult::failure("java.lang.ClassNotFoundException: " + className);
    auto m = found->second.staticMethods.find(method);
    // An entry with an empty function counts as missing, since calling it would throw
    // std::bad_function_call.
    if (m == found->second.staticMethods.end() || !m->second)
      return JavaResult::failure("java.lang.NoSuchMethodError: " + className + "." + method);
    // The copy keeps the function alive if another thread unregisters the class during the call.
    target = m->second;
  }
  // Called outside the lock: a method may register classes or call back into the bridge.
  // What the method throws comes back as a failure, as a Java exception would on a device.
  try {
    return target(args);
  } catch (const std::exception& e) {
    return JavaResult::failure(e.what());
  } catch (...) {
    return JavaResult::failure("java.lang.Error: " + className + "." + method + " failed");
  }
}

void JavaBridge::reset() {
  auto& reg = registry();
  // Emptying and refilling happen under one lock, so no other thread sees the table without the
  // player activity.
  std::lock_guard lock(reg.mutex);
  reg.classes.clear();
  JavaClass activity = playerActivityClass();
  reg.classes.emplace(activity.name, std::move(activity));
}

}  // namespace orbek
