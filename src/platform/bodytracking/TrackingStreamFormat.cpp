/*
 * Maps a record's kind byte to a string literal, so the result needs no freeing and is never null,
 * even for an unrecognised byte.
 */
#include "platform/bodytracking/TrackingStreamFormat.h"

namespace orbek::bt {

const char* TrackingStreamFormat::kindName(uint8_t kind) {
  switch (kind) {
    case kSkeletons:
      return "skeleton";
    case kHands:
      return "hands";
    case kGestures:
      return "gestures";
    case kDepth:
      return "depth";
    case kUser:
      return "user";
    case kColor:
      return "colour";
    case kIssues:
      return "issues";
    default:
      return "record";
  }
}

}  // namespace orbek::bt
