#pragma once

#include <cstdint>

#include "platform/bodytracking/ColorFrame.h"
#include "platform/bodytracking/DepthFrame.h"
#include "platform/bodytracking/GestureData.h"
#include "platform/bodytracking/HandTrackerData.h"
#include "platform/bodytracking/IssuesData.h"
#include "platform/bodytracking/SkeletonData.h"
#include "platform/bodytracking/UserFrame.h"

namespace orbek::bt {

// One frame of the sensor as a back end hands it to the tracker (and as the recorder stores
// it): every kind of update taken at one moment, each present or not. The tracker owns one
// and reuses it, so that the stream allocates nothing in steady state.
class SensorFrame {
 public:
  // When the frame was taken: microseconds on the tracker's clock.
  uint64_t timestamp = 0;

  bool hasSkeletons = false;
  bool hasHands = false;
  bool hasGestures = false;
  bool hasDepth = false;
  bool hasUser = false;
  bool hasColor = false;
  bool hasIssues = false;

  SkeletonData skeletons;
  HandTrackerData hands;
  GestureData gestures;
  DepthFrame depth;
  UserFrame user;
  ColorFrame color;
  IssuesData issues;

  // Starts a new frame with nothing present.
  void clear(uint64_t newTimestamp);
  // Disposes every payload (done once the frame has been delivered).
  void disposeAll();
  // Same presence flags and same content in every present part.
  bool sameContent(const SensorFrame& other) const;
  bool empty() const;
};

}  // namespace orbek::bt
