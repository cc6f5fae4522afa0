/*
 * Converts camera and user frames into two textures, driven by TrackingManager's events. A user
 * frame refreshes the mask alone; a colour frame fills the camera texture and then announces both,
 * so listeners get the mask of the last user frame. Each path fits its buffer and texture to the
 * frame before writing pixels, because the loops index by the frame's size. The subscribed
 * handlers capture this, so onDestroy() has to end what onStart() began.
 */
#include "tracking/BackTextureCreator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingManager.h"

namespace orbek {
namespace {
constexpr uint16_t kHighestColouredUser = 5;
constexpr Color kNobody{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color kUserRed{1.0f, 0.0f, 0.0f, 1.0f};

// A texture of the frame's size: made at the first frame, resized in place when the stream
// changes size.
void fitTexture(std::shared_ptr<Texture>& texture, int cols, int rows) {
  if (!texture)
    texture = std::make_shared<Texture>(cols, rows);
  else if (texture->width() != cols || texture->height() != rows)
    texture->reinitialize(cols, rows);
}

// Negative dimensions count as zero, and the casts keep the product out of int. Going from 640x480
// to 480x640 leaves 307200 pixels, so the buffer stays while fitTexture() still resizes the
// texture.
template <typename Pixel>
void fitBuffer(std::vector<Pixel>& buffer, int cols, int rows) {
  const size_t size =
      static_cast<size_t>(std::max(cols, 0)) * static_cast<size_t>(std::max(rows, 0));
  if (buffer.size() != size)
    buffer.assign(size, Pixel{});
}

}  // namespace

void BackTextureCreator::resetClassState() {
  newTextureEvent.clear();
}

void BackTextureCreator::onStart() {
  TrackingManager::onColorUpdate.subscribe(
      this, [this](const bt::ColorFrame& frame) { HandleColorFrame(frame); });
  // The flag is read once here; switching it on later does not subscribe.
  if (userColorizeEnable)
    TrackingManager::onUserTrackerUpdate.subscribe(
        this, [this](const bt::UserFrame& frame) { HandleUserFrame(frame); });
  UsersColor.clear();
  UsersColor[0] = kNobody;
  for (uint16_t id = 1; id <= kHighestColouredUser; ++id)
    UsersColor[id] = kUserRed;
}

void BackTextureCreator::onDestroy() {
  // Both events are released whatever userColorizeEnable says now, since it may have changed after
  // onStart().
  TrackingManager::onColorUpdate.unsubscribeAll(this);
  TrackingManager::onUserTrackerUpdate.unsubscribeAll(this);
  // The wall's material only borrows the camera texture, which goes with this component.
  if (wall != nullptr && !wall->destroyed() && tex) {
    auto* renderer = wall->getComponent<MeshRenderer>();
    // The address check leaves alone a texture that something else has put on the wall since.
    if (renderer != nullptr && renderer->material() &&
        renderer->material()->mainTexture() == tex.get())
      renderer->ownMaterial().setMainTexture(nullptr);
  }
}

// Runs for each colour frame, so a wall given another texture shows tex again at the next one.
void BackTextureCreator::PrepareCameraTexture(int cols, int rows) {
  fitBuffer(newTexture32, cols, rows);
  fitTexture(tex, cols, rows);
  ShowOnWall();
}

void BackTextureCreator::ShowOnWall() {
  if (wall == nullptr)
    return;
  auto* renderer = wall->getComponent<MeshRenderer>();
  if (renderer == nullptr)
    return;
  renderer->ownMaterial().setMainTexture(tex.get());
}

// Reached only after a whole frame was converted; an abandoned frame is neither uploaded nor
// announced.
void BackTextureCreator::PublishCameraTexture() {
  tex->setPixels32(newTexture32);
  tex->apply();
  newTextureEvent.raise(tex, userTex);
}

void BackTextureCreator::ReportIndexOutOfFrame(int cols, int rows) {
  log::error("index out of frame" + std::to_string(cols) + " " + std::to_string(rows));
}

void BackTextureCreator::HandleUserFrame(const bt::UserFrame& frame) {
  const int rows = frame.Rows();
  const int cols = frame.Cols();
  PrepareUserTexture(cols, rows);
  const int32_t currentUser = CurrentUserTracker::CurrentUser();
  // A user id outside the mask's 16 bits is nobody in the mask.
  const bool currentInMask = currentUser > 0 && currentUser <= 0xFFFF;
  // The range check comes before the cast: user 70000 would wrap to 4464 in 16 bits and select
  // somebody else's pixels.
  const Color userColor =
      CurrentUserColor(currentInMask ? static_cast<uint16_t>(currentUser) : uint16_t{0});
  // Looked up once per frame to keep the map search out of the pixel loop.
  const Color nobody = MaskColor(0, kNobody);
  const uint16_t* ids = frame.Data();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const uint16_t id =
          ids[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
      // In a frame 4 wide, row 1 column 0 lands at 1 * 4 + 3 = 7 and column 3 at 4, the same
      // mirroring as the camera image.
      newTexture[BufferIndex(r, c, cols)] = currentInMask && id == currentUser ? userColor : nobody;
    }
  }
  userTex->setPixels(newTexture);
  userTex->apply();
}

void BackTextureCreator::PrepareUserTexture(int cols, int rows) {
  fitBuffer(newTexture, cols, rows);
  fitTexture(userTex, cols, rows);
}

Color BackTextureCreator::CurrentUserColor(uint16_t currentUser) const {
  // Ids above the mask's table are the current user all the same: red.
  return MaskColor(currentUser, currentUser == 0 ? kNobody : kUserRed);
}

// Using find() adds no entry for an unknown id, which operator[] would do.
Color BackTextureCreator::MaskColor(uint16_t id, const Color& fallback) const {
  const auto found = UsersColor.find(id);
  return found != UsersColor.end() ? found->second : fallback;
}

void BackTextureCreator::reflect(TypeBuilder<BackTextureCreator>& t) {
  t.field("userColorizeEnable", &BackTextureCreator::userColorizeEnable);
  t.field("wall", &BackTextureCreator::wall);
}

}  // namespace orbek
