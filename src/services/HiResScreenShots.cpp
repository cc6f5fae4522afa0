#include "services/HiResScreenShots.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

namespace {
// Largest side of a high-resolution screenshot, in pixels (what a GPU's render target holds).
constexpr int32_t kMaxShotSide = 8192;
// Replaces every "{n}" of the pattern with values[n]; other braces stay as they are.
std::string fillPlaceholders(const std::string& pattern, const std::string (&values)[4]) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '0' && pattern[i + 1] <= '3') {
      out += values[pattern[i + 1] - '0'];
      i += 2;
      continue;
    }
    out += pattern[i];
  }
  return out;
}
}  // namespace

std::string HiResScreenShots::ScreenShotName(int width, int height) const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ScreenShotName(width, height, local);
}

std::string HiResScreenShots::ScreenShotName(int width, int height,
                                             const std::tm& localTime) const {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &localTime);
  const std::string values[4] = {Application::dataFolder().string(), std::to_string(width),
                                 std::to_string(height), stamp};
  return fillPlaceholders(path, values);
}

void HiResScreenShots::onFrame() {
  if (!Input::getKeyDown(KeyCode::Home))
    return;
  // The float sums leave the ninth step just below 0.1, so the tenth press returns to 1.
  const float scale = Time::timeScale();
  Time::setTimeScale(scale > kSlowMotionStep ? scale - kSlowMotionStep : 1.0f);
}

void HiResScreenShots::onAfterFrame() {
  if (Input::getKeyDown(KeyCode::End))
    takeHiResShot = true;
  if (!takeHiResShot)
    return;
  capture();
  takeHiResShot = false;
}

// A file that cannot be written (the default folder exists only on the developer's desktop) is
// reported and the game goes on.
void HiResScreenShots::capture() {
  Camera* camera = object().getComponent<Camera>();
  if (camera == nullptr) {
    log::error("HiResScreenShots: no camera on " + object().path() + " to take a screenshot of");
    return;
  }
  Texture picture(resWidth, resHeight);
  camera->renderToTexture(picture);
  const std::string file = ScreenShotName(resWidth, resHeight);
  if (auto problem = PngWriter::write(file, picture)) {
    log::error("Could not write screenshot " + file + ": " + *problem);
    return;
  }
  log::info("Took screenshot to: " + file);
}

void HiResScreenShots::reflect(TypeBuilder<HiResScreenShots>& t) {
  t.field("resWidth", &HiResScreenShots::resWidth).range(1, kMaxShotSide);
  t.field("resHeight", &HiResScreenShots::resHeight).range(1, kMaxShotSide);
  t.field("mode", &HiResScreenShots::mode);
  t.field("path", &HiResScreenShots::path);
  t.operation("TakeHiResShot", &HiResScreenShots::TakeHiResShot);
}

}  // namespace orbek
