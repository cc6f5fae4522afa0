#pragma once

namespace orbek::bt {

// Which kinds of data the tracker wants in its next frames: those of its live modules.
struct FrameRequest {
  bool depth = false;
  bool color = false;
  bool user = false;
  bool skeletons = false;
  bool hands = false;
  bool gestures = false;

  bool images() const { return depth || color || user; }
  bool any() const { return images() || skeletons || hands || gestures; }
  bool operator==(const FrameRequest&) const = default;

  static FrameRequest all() { return {true, true, true, true, true, true}; }
};

}  // namespace orbek::bt
