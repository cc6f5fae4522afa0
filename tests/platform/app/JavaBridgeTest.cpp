/*
 * Registers classes, each a name with maps of static fields and static methods, and then reads and
 * calls them by name through JavaBridge. Failures must come back as a JavaResult with ok false and
 * an error in Java's wording, not as a C++ exception. The registry is shared by the whole process,
 * so the later tests use it from inside a running method, from a callback and from several threads
 * at once.
 */
#include "platform/app/JavaBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace orbek {
namespace {

// Gives a fresh description on each call, so a test can add its own methods before registering it.
JavaClass calculatorClass() {
  JavaClass calculator;
  calculator.name = "com.example.Calculator";
  // The explicit int32_t selects the alternative that std::get<int32_t> later asks for; another
  // integer type could select a different one or fail to compile.
  calculator.staticFields["VERSION"] = int32_t{3};
  calculator.staticMethods["add"] = [](const std::vector<JavaValue>& args) {
    return JavaResult::success(std::get<int32_t>(args.at(0)) + std::get<int32_t>(args.at(1)));
  };
  // The return type is written out because a body that only throws would otherwise be deduced as
  // void.
  calculator.staticMethods["fail"] = [](const std::vector<JavaValue>&) -> JavaResult {
    throw std::runtime_error("java.lang.IllegalStateException: no sensor");
  };
  // The name is present but there is nothing to call; the bridge must report it like a missing
  // method.
  calculator.staticMethods["unbound"] = nullptr;
  return calculator;
}

TEST(JavaBridgeTest, MissingClassesAndMembersAreReportedFailures) {
  JavaBridge::registerClass(calculatorClass());
  // The calls run while this table is being filled, so an exception escaping the bridge would end
  // the test here. A missing class is reported by its name alone, a missing member as
  // class.member, and the text thrown by "fail" arrives unchanged.
  struct Case {
    JavaResult result;
    std::string error;
  } cases[] = {
      {JavaBridge::getStaticField("com.example.Missing", "x"),
       "java.lang.ClassNotFoundException: com.example.Missing"},
      {JavaBridge::callStatic("com.example.Missing", "init", {}),
       "java.lang.ClassNotFoundException: com.example.Missing"},
      {JavaBridge::getStaticField("com.example.Calculator", "missing"),
       "java.lang.NoSuchFieldError: com.example.Calculator.missing"},
      {JavaBridge::callStatic("com.example.Calculator", "missing", {}),
       "java.lang.NoSuchMethodError: com.example.Calculator.missing"},
      {JavaBridge::callStatic("com.example.Calculator", "unbound", {}),
       "java.lang.NoSuchMethodError: com.example.Calculator.unbound"},
      {JavaBridge::callStatic("com.example.Calculator", "fail", {}),
       "java.lang.IllegalStateException: no sensor"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.result.ok);
    EXPECT_EQ(c.result.error, c.error);
  }
}

TEST(JavaBridgeTest, ReadsStaticFieldsAndCallsStaticMethods) {
  JavaBridge::registerClass(calculatorClass());
  JavaResult version = JavaBridge::getStaticField("com.example.Calculator", "VERSION");
  // Checked before std::get, which throws if the value holds another type.
  ASSERT_TRUE(version.ok);
  EXPECT_EQ(std::get<int32_t>(version.value), 3);

  JavaResult sum =
      JavaBridge::callStatic("com.example.Calculator", "add", {int32_t{2}, int32_t{5}});
  ASSERT_TRUE(sum.ok);
  EXPECT_EQ(std::get<int32_t>(sum.value), 7);
}

TEST(JavaBridgeTest, PlayerActivityIsBuiltInAndSurvivesReset) {
  JavaBridge::registerClass(calculatorClass());
  // Removes the classes registered by tests but keeps the built-in one that supplies the current
  // activity.
  JavaBridge::reset();
  EXPECT_FALSE(JavaBridge::hasClass("com.example.Calculator"));

  JavaResult activity = JavaBridge::getStaticField(JavaBridge::kPlayerActivityClass,
                                                   JavaBridge::kCurrentActivityField);
  ASSERT_TRUE(activity.ok);
  auto object = std::get<std::shared_ptr<JavaObject>>(activity.value);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->className(), "android.app.Activity");
}

// An interface implemented by the game, called back by the Java side.
class RecordingCallback : public JavaObject {
 public:
  RecordingCallback() : JavaObject("com.example.Callback") {}
  JavaValue invoke(const std::string& method, const std::vector<JavaValue>& args) override {
    // Held for the whole call, since invoke may run on another thread while the test waits to read
    // these fields.
    std::lock_guard lock(mutex);
    calls.push_back(method);
    // A callback may use the bridge itself.
    seenVersion =
        std::get<int32_t>(JavaBridge::getStaticField("com.example.Calculator", "VERSION").value);
    // "onInitSuccess" comes without arguments, and args[0] on an empty vector would be undefined.
    lastArgument = args.empty() ? JavaValue{} : args[0];
    // Notified last, with the mutex still held, so a woken test finds every field already written.
    answered.notify_all();
    return {};
  }
  // Guards the fields below. A test takes it too when the answer comes from another thread.
  std::mutex mutex;
  std::condition_variable answered;
  std::vector<std::string> calls;
  int32_t seenVersion = 0;
  JavaValue lastArgument;
};

// Serves as the "run" method of the next test and expects the callback as its first argument. The
// sum 1 + 1 = 2 is handed on to the callback, where the test finds it as lastArgument.
JavaResult callBackNow(const std::vector<JavaValue>& args) {
  // Nested bridge use from inside a call: registering a class and calling a method.
  JavaBridge::registerClass(JavaClass{"com.example.Late", {}, {}});
  auto sum = JavaBridge::callStatic("com.example.Calculator", "add", {int32_t{1}, int32_t{1}});
  auto callback = std::get<std::shared_ptr<JavaObject>>(args.at(0));
  callback->invoke("onDone", {sum.value});
  return JavaResult::success({});
}

TEST(JavaBridgeTest, MethodMayCallBackIntoTheBridge) {
  JavaClass service = calculatorClass();
  service.staticMethods["run"] = callBackNow;
  JavaBridge::registerClass(service);
  auto callback = std::make_shared<RecordingCallback>();

  // invoke has returned before this call does, so the fields can be read below without the lock.
  ASSERT_TRUE(JavaBridge::callStatic("com.example.Calculator", "run", {callback}).ok);
  EXPECT_TRUE(JavaBridge::hasClass("com.example.Late"));
  EXPECT_EQ(callback->calls, std::vector<std::string>{"onDone"});
  EXPECT_EQ(callback->seenVersion, 3);
  EXPECT_EQ(std::get<int32_t>(callback->lastArgument), 2);
}

TEST(JavaBridgeTest, JavaSideMayAnswerFromItsOwnThread) {
  JavaClass service = calculatorClass();
  service.staticMethods["init"] = [](const std::vector<JavaValue>& args) {
    // Argument 0 is the activity; the callback comes second.
    auto callback = std::get<std::shared_ptr<JavaObject>>(args.at(1));
    // The thread is detached and holds its own shared_ptr, so the callback lives until invoke has
    // finished, even if the test has ended.
    std::thread([callback] { callback->invoke("onInitSuccess", {}); }).detach();
    return JavaResult::success({});
  };
  JavaBridge::registerClass(service);
  auto activity = JavaBridge::getStaticField(JavaBridge::kPlayerActivityClass,
                                             JavaBridge::kCurrentActivityField);
  auto callback = std::make_shared<RecordingCallback>();

  ASSERT_TRUE(
      JavaBridge::callStatic("com.example.Calculator", "init", {activity.value, callback}).ok);
  // If the answer came before this lock, the condition is already true and the wait returns at
  // once. While waiting, the mutex is released so that invoke can take it. The 30 s limit turns a
  // lost answer into a failure instead of a hang.
  std::unique_lock lock(callback->mutex);
  ASSERT_TRUE(callback->answered.wait_for(lock, std::chrono::seconds(30),
                                          [&] { return !callback->calls.empty(); }));
  EXPECT_EQ(callback->calls, std::vector<std::string>{"onInitSuccess"});
}

TEST(JavaBridgeTest, ConcurrentCallsFromTwoThreadsAllArrive) {
  constexpr int kCallsPerThread = 2000;
  // Atomic because the method may run on both threads at once.
  std::atomic<int> counted{0};
  JavaClass counter;
  counter.name = "com.example.Counter";
  counter.staticMethods["count"] = [&counted](const std::vector<JavaValue>&) {
    return JavaResult::success(int32_t{++counted});
  };
  JavaBridge::registerClass(counter);

  std::atomic<int> failures{0};
  auto caller = [&] {
    for (int i = 0; i < kCallsPerThread; ++i) {
      if (!JavaBridge::callStatic("com.example.Counter", "count", {}).ok)
        ++failures;
      if (!JavaBridge::getStaticField(JavaBridge::kPlayerActivityClass,
                                      JavaBridge::kCurrentActivityField)
               .ok)
        ++failures;
      // Registering other classes meanwhile must not disturb the calls.
      JavaBridge::registerClass(JavaClass{"com.example.Churn", {}, {}});
      // Both threads use this one name, so either may find the class already removed by the other.
      JavaBridge::unregisterClass("com.example.Churn");
    }
  };
  std::thread first(caller);
  std::thread second(caller);
  // Both threads must have ended before the totals are read: 2 * 2000 = 4000 calls, none lost.
  first.join();
  second.join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(counted.load(), 2 * kCallsPerThread);
}

}  // namespace
}  // namespace orbek
