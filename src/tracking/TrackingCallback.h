#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/JavaBridge.h"

namespace orbek {

// Our side of the tracking runtime's Java start-up: the Java interface the runtime calls back
// with its answer, on one of its own threads. The answer goes to TrackingLoader's
// process-wide state, the state first and the completion flag after it.
class TrackingCallback : public JavaObject {
 public:
  static constexpr const char* kInterfaceName = "com.example.tracking.Tracker$TrackerCallback";

  TrackingCallback();

  // The Java side's call: "onInitSuccess" or "onInitFailure" with its arguments.
  JavaValue invoke(const std::string& method, const std::vector<JavaValue>& args) override;

  // The tracking libraries started; the context is not needed by the game.
  void onInitSuccess(const JavaValue& context);
  // The start-up failed with the runtime's error id (1 to 4).
  void onInitFailure(int32_t errorId);
};

}  // namespace orbek
