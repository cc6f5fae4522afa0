#pragma once

namespace orbek {

// The engine's built-in stereo (XR) rendering switch. It starts on, as an engine with VR
// support starts; the game switches it off, because its own camera rig draws the headset view.
// Class-wide state, main thread only.
class XRSettings {
 public:
  static bool enabled();
  static void setEnabled(bool enabled);
};

}  // namespace orbek
