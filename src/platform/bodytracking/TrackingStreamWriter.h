#pragma once

#include <string>

#include "platform/bodytracking/FieldOfView.h"
#include "platform/bodytracking/SensorFrame.h"

namespace orbek::bt {

// Encodes sensor frames in our recorded stream format (TrackingStreamFormat,
// docs/tracking-stream.md). Appends to a byte string the caller reuses, so recording a stream
// allocates nothing per frame once the string has grown to a frame's size.
class TrackingStreamWriter {
 public:
  // `camera`: how wide the recorded sensor sees.
  static void appendHeader(const FieldOfView& camera, std::string& out);
  // Every part present in the frame, in the delivery order of the tracker.
  static void appendFrame(const SensorFrame& frame, std::string& out);
};

}  // namespace orbek::bt
