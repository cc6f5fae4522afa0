#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// A developer's aid on a camera: End (or a bound control) renders that camera into a large
// off-screen picture and writes it as a PNG; Home steps the game's time scale down for
// slow-motion shots and, from the bottom, back to normal speed.
class HiResScreenShots : public Component {
 public:
  // The captured picture's pixel layout: 8 bits a channel (the renderer keeps RGBA8; the
  // channels are addressed by name, so an alpha-first ARGB request is the same picture).
  enum class TextureFormat : int32_t { ARGB32 = 5 };

  // Into the game's data folder, which exists wherever the game runs.
  static constexpr const char* kDefaultPath = "{0}/ScreenShots/screen_{1}x{2}_{3}.png";
  // How far one Home press lowers the time scale, and the scale below which it returns to 1.
  static constexpr float kSlowMotionStep = 0.1f;

  const char* typeName() const override { return "HiResScreenShots"; }
  static void reflect(TypeBuilder<HiResScreenShots>& t);

  int32_t resWidth = 5200;
  int32_t resHeight = 2550;
  bool takeHiResShot = false;
  TextureFormat mode = TextureFormat::ARGB32;
  // {0} the data folder, {1} the width, {2} the height, {3} the local time as yyyy-MM-dd_HH-mm-ss.
  std::string path = kDefaultPath;

  // Asks for a capture at the end of this frame.
  void TakeHiResShot() { takeHiResShot = true; }
  // The file name of a capture of that size taken now.
  std::string ScreenShotName(int width, int height) const;
  // The same for a capture taken at the given local time.
  std::string ScreenShotName(int width, int height, const std::tm& localTime) const;

  void onFrame() override;
  void onAfterFrame() override;

 private:
  void capture();
};

}  // namespace orbek
