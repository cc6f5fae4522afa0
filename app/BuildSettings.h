#pragma once

#include <string>

#include "AppOptions.h"

namespace orbek {

// The settings asset a scene gets. Scenes name the build's asset by one template name,
// "BuildSettings"; the run resolves it to the cardboard or the Oculus asset in content/
// (orbek --platform), as a build for one headset would ship only its own.
class BuildSettings {
 public:
  // The name scenes use for the build's settings asset.
  static constexpr const char* kTemplateName = "BuildSettings";
  static constexpr const char* kCardBoardAsset = "CardBoardSettings";
  static constexpr const char* kOculusAsset = "OculusSettings";

  static const char* assetFor(HeadsetPlatform platform);
  // Makes "BuildSettings" name the platform's asset when the content folder has it; false
  // with the reason when the asset is not valid scene data.
  static bool select(HeadsetPlatform platform, std::string& error);
};

}  // namespace orbek
