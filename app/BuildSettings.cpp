#include "BuildSettings.h"

#include <exception>

#include "platform/scene/Templates.h"

namespace orbek {

const char* BuildSettings::assetFor(HeadsetPlatform platform) {
  return platform == HeadsetPlatform::Oculus ? kOculusAsset : kCardBoardAsset;
}

bool BuildSettings::select(HeadsetPlatform platform, std::string& error) {
  const std::string asset = assetFor(platform);
  try {
    // A content folder without the asset is fine as long as no scene names it; one that does
    // is refused at its load as naming an unknown template.
    if (auto file = Templates::file(asset))
      Templates::add(kTemplateName, std::move(file));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace orbek
