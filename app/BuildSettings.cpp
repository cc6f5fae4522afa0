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
    auto file = Templates::file(asset);
    if (!file) {
      error = "no settings asset '" + asset + "' in the content folder's templates";
      return false;
    }
    Templates::add(kTemplateName, std::move(file));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace orbek
