#pragma once

namespace orbek {

class Texture;

// The soft round spot particles and lens flares are drawn with when they are given no
// texture of their own: made once and shared (dropped between tests).
class GlowTexture {
 public:
  static const Texture& shared();
};

}  // namespace orbek
