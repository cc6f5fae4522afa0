#pragma once

#include <memory>

#include "platform/bodytracking/JavaStartupResponder.h"
#include "platform/bodytracking/TrackingBackend.h"

namespace orbek::bt {

// No sensor at all (--tracker none, the default). The Android start-up class is not
// registered with the Java bridge, so the game's start-up call fails like a missing class on
// a device and the game runs in phone mode. Tracker::Init fails too.
//
// With a forced start-up failure id (1 to 4) the start-up class is there after all and
// answers onInitFailure with that id from its own thread, so that the game's failure paths
// can be tried without a sensor.
class NoTrackingBackend final : public TrackingBackend {
 public:
  explicit NoTrackingBackend(int startupFailureId = 0, double startupDelaySeconds = 0.05);

  std::string name() const override { return "none"; }
  void attach() override;
  void detach() override;
  void open(TrackerMode mode) override;
  void start(double) override {}
  bool poll(double, const FrameRequest&, SensorFrame&) override { return false; }
  void close() override {}

  // Present only with a forced failure id.
  JavaStartupResponder* startup() { return startup_.get(); }
  JavaStartupResponder* startupResponder() override { return startup_.get(); }

 private:
  std::unique_ptr<JavaStartupResponder> startup_;
};

}  // namespace orbek::bt
