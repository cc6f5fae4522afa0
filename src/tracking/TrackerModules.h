#pragma once

#include <memory>

#include "platform/bodytracking/ColorSensor.h"
#include "platform/bodytracking/DepthSensor.h"
#include "platform/bodytracking/GestureRecognizer.h"
#include "platform/bodytracking/HandTracker.h"
#include "platform/bodytracking/SkeletonTracker.h"
#include "platform/bodytracking/UserTracker.h"

namespace orbek {

// The six modules of one opening of the tracking runtime, as a start-up worker hands them to
// the main thread.
struct TrackerModules {
  std::shared_ptr<bt::DepthSensor> depth;
  std::shared_ptr<bt::ColorSensor> color;
  std::shared_ptr<bt::UserTracker> user;
  std::shared_ptr<bt::SkeletonTracker> skeleton;
  std::shared_ptr<bt::GestureRecognizer> gestures;
  std::shared_ptr<bt::HandTracker> hands;
};

}  // namespace orbek
