#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

class Texture;

// The generated textures scene data names, made on first use and shared by every material,
// image and glow that names them (dropped between tests):
//   "windows"  a facade tile of 4 x 4 windows, some lit, on a light wall; tint it with the
//              material colour and repeat it once per 4 floors (textureScale)
//   "stripes"  8 vertical white and dark grey bands (road crossings, awnings)
//   "checker"  8 x 8 white and dark grey squares (floors, test patterns)
//   "glow"     a soft white spot fading out at the edge (flares, particles)
// The textures are neutral in colour so that a tint gives them theirs.
class TextureLibrary {
 public:
  // The texture of that name, or nullptr for a name the library does not know.
  static Texture* find(std::string_view name);
  // The name of one of the library's textures; empty for any other texture (and nullptr).
  static std::string nameOf(const Texture* texture);
  static const std::vector<std::string>& names();
  // "windows, stripes, checker, glow" for messages.
  static std::string nameList();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
