#pragma once

namespace orbek {

// The engine's built-in stereo (XR) rendering switch. It starts on, as an engine with VR
// support starts; the game switches it off, because its own camera rig draws the headset view.
// Class-wide state, main thread only.
class XRSettings {
 public:
  static bool enabled();
  static void setEnabled(bool enabled);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
