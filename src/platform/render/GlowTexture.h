#pragma once

namespace orbek {

class Texture;

// The soft round spot particles and lens flares are drawn with when they are given no
// texture of their own: made once and shared (dropped between tests).
class GlowTexture {
 public:
  static const Texture& shared();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
