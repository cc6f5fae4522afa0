/*
 * Draws the registered cameras to the screen or into an off-screen target, through a back end
 * settled once in the constructor. render() and captureToTexture() share drawScreenPicture(),
 * which draws the cameras straight to the target or, for lenses, into a larger picture that a
 * distortion mesh then bends. drawCameras() walks the cameras by depth, and drawCamera() clears
 * one viewport and draws its meshes and quads. Cameras, renderers and quad sources are held as
 * plain pointers, so they must be removed before they are destroyed. The draw list, quad batch and
 * draw order are reused members, so one draw must not start inside another.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullBackend.h"
#include "platform/render/PngWriter.h"
#include "platform/render/QuadSource.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/xr/XRSettings.h"

namespace orbek {
namespace {

// The back end the next RenderSystem takes.
struct BackendChoice {
  bool gl = false;
  WindowSettings window;
};
// Read by the constructor alone, so a later change leaves systems already made as they are.
BackendChoice backendChoice;

// A quad is drawn as two triangles.
constexpr int kTrianglesPerQuad = 2;
// How much larger than the screen the eye pictures are drawn for a lens: the lens magnifies
// the middle of each half by 1 + k1 r^2 ..., so the middle needs more pixels than the screen.
constexpr float kLensOversample = 1.5f;
// The frame interval assumed before one is measured: a phone's usual 60 Hz screen.
constexpr float kNominalFrameSeconds = 1.0f / 60.0f;

// Counts one view's triangles: a 12-triangle mesh with 10 instances and a 2-triangle mesh with 3
// give 126.
int trianglesOf(const DrawList& list) {
  size_t triangles = 0;
  for (const InstanceGroup& group : list.groups())
    triangles += group.mesh->triangleCount() * group.instanceCount;
  return static_cast<int>(triangles);
}

// Adding an item twice leaves one entry, and appending keeps registration order, which decides
// between cameras of equal depth.
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end())
    list.push_back(&item);
}

// Removing an item that is not in the list changes nothing, and the rest keep their order.
template <class T>
void removeItem(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

void RenderSystem::resetClassState() {
  backendChoice = {};
}

void RenderSystem::useNull() {
  backendChoice = {};
}

void RenderSystem::useGl(const WindowSettings& settings) {
  backendChoice = {true, settings};
}

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
  if (backendChoice.gl) {
    window_ = Window::open(backendChoice.window, glError_);
    if (window_) {
      backend_ = GlBackend::create(*window_, glError_);
      // Dropping the window as well makes usingGl() and the screen size answer for the null
      // renderer, since both test window_.
      if (!backend_)
        window_.reset();
    }
    if (backend_)
      log::info("render: " + window_->glDescription());
    else
      log::error("render: no GLES 3.0 (" + glError_ + "), drawing nothing");
  }
  // Reached when GL was not chosen and when it failed, so backend_ is set from here on and the
  // drawing code uses it without a check.
  if (!backend_) {
    auto null = std::make_unique<NullBackend>(nullWidth_, nullHeight_);
    // Taken before the move empties `null`; setScreenSize() uses it both as the test for the null
    // renderer and to resize it.
    nullBackend_ = null.get();
    backend_ = std::move(null);
  }
}

// Defined here, where the types behind the unique_ptr members are complete. Members go in reverse
// order of declaration, so the lens target goes before the back end, and the back end before its
// window.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::usingGl() const {
  return window_ != nullptr;
}

int RenderSystem::screenWidth() const {
  return window_ ? window_->width() : nullWidth_;
}

int RenderSystem::screenHeight() const {
  return window_ ? window_->height() : nullHeight_;
}

void RenderSystem::setScreenSize(int width, int height) {
  if (!nullBackend_)
    return;
  nullWidth_ = std::max(width, 1);
  nullHeight_ = std::max(height, 1);
  nullBackend_->resizeScreen(nullWidth_, nullHeight_);
}

// ---- registration ---------------------------------------------------------------------------

void RenderSystem::addQuadSource(QuadSource& source) {
  addOnce(quadSources_, source);
}
void RenderSystem::removeQuadSource(QuadSource& source) {
  removeItem(quadSources_, source);
}
void RenderSystem::addCamera(Camera& camera) {
  addOnce(cameras_, camera);
}
void RenderSystem::removeCamera(Camera& camera) {
  removeItem(cameras_, camera);
}
void RenderSystem::addRenderer(MeshRenderer& renderer) {
  addOnce(renderers_, renderer);
}
void RenderSystem::removeRenderer(MeshRenderer& renderer) {
  removeItem(renderers_, renderer);
}

const std::vector<Camera*>& RenderSystem::camerasInDrawOrder() {
  // An insertion sort: stable (equal depths keep their order) and free of heap buffers.
  drawOrder_ = cameras_;
  // The strict comparison stops at an equal depth: depths 0, -1, 0 become -1, 0, 0 with the two
  // zeros still in registration order.
  for (size_t i = 1; i < drawOrder_.size(); ++i)
    for (size_t k = i; k > 0 && drawOrder_[k]->depth() < drawOrder_[k - 1]->depth(); --k)
      std::swap(drawOrder_[k], drawOrder_[k - 1]);
  return drawOrder_;
}

// A tagged camera wins whatever its depth; among untagged ones of equal lowest depth, the strict
// comparison keeps the first registered.
Camera* RenderSystem::mainCamera() const {
  Camera* first = nullptr;
  for (Camera* camera : cameras_) {
    if (camera->object().compareTag("MainCamera"))
      return camera;
    if (!first || camera->depth() < first->depth())
      first = camera;
  }
  return first;
}

Camera* RenderSystem::screenCameraAt(const glm::vec2& point) const {
  Camera* top = nullptr;
  for (Camera* camera : cameras_) {
    if (camera->targetTexture() != nullptr)
      continue;
    const PixelRect r = camera->pixelRect();
    // The right and top edges are excluded, so with viewports 0 to 640 and 640 to 1280 a point at
    // x = 640 belongs to the second only.
    const bool holds =
        point.x >= static_cast<float>(r.x) && point.x < static_cast<float>(r.x + r.width) &&
        point.y >= static_cast<float>(r.y) && point.y < static_cast<float>(r.y + r.height);
    // Equal depths draw in registration order, so the later one is on top.
    if (holds && (top == nullptr || camera->depth() >= top->depth()))
      top = camera;
  }
  return top;
}

// ---- drawing --------------------------------------------------------------------------------

void RenderSystem::beginFrame() {
  frameQuads_.clear();
}

bool RenderSystem::stereo() const {
  return stereo_ && XRSettings::enabled();
}

void RenderSystem::render() {
  // Set before the early return, so Screen follows the size even in frames that draw nothing.
  Screen::setSize(screenWidth(), screenHeight());
  if (!drawEveryFrame_) {
    lastStats_ = {};
    return;
  }
  RenderStats stats;
  // Handlers may move cameras here, so this must come before drawing reads their nodes.
  beforeDraw_.raise();
  drawScreenPicture(nullptr, screenWidth(), screenHeight(), true, stats);
  afterDraw_.raise();
  backend_->present();
  lastStats_ = stats;
}

double RenderSystem::expectedPresentSeconds() const {
  const float measured = Time::unscaledDeltaTime();
  // With no measured interval yet the nominal one stands in: at 10 s, a measured 0.02 gives 10.02,
  // and zero gives about 10.017.
  return Time::realtimeSinceStartup() + (measured > 0.0f ? measured : kNominalFrameSeconds);
}

void RenderSystem::setViewer(const ViewerProfile& viewer) {
  viewer_ = viewer;
  if (!viewer.hasLens()) {
    lens_.enabled = false;
    return;
  }
  constexpr float kRadiansPerDegree = 0.017453292f;
  // Replaces whatever setLensDistortion() set. The tangent is of half the angle: a 90 degree field
  // of view gives tan 45° = 1.
  lens_ = {true, viewer.k1, viewer.k2,
           std::tan(viewer.fieldOfViewDegrees * 0.5f * kRadiansPerDegree), kLensOversample};
  eyeSeparation_ = viewer.interLensMetres;
}

// The eye cameras of a rig draw into half the screen each; a camera over the whole screen
// (the single view, a menu's own camera) is not looked at through the lenses.
bool RenderSystem::splitViewShown() const {
  if (stereo())
    return true;
  // One such camera is enough. Exactly half the width counts, and cameras with their own texture
  // are passed over because they are not on the screen.
  for (const Camera* camera : cameras_)
    if (!camera->targetTexture() && camera->isActiveAndEnabled() && camera->rect().width <= 0.5f)
      return true;
  return false;
}

bool RenderSystem::drawScreenPicture(RenderTexture* target, int width, int height,
                                     bool includeOwnTargets, RenderStats& stats) {
  if (!lens_.enabled || !splitViewShown()) {
    drawCameras(target, width, height, includeOwnTargets, stats);
    // Bound again because the last camera may have left its own texture bound, or no camera may
    // have drawn. The result tells the caller whether the target is usable.
    return backend_->bindTarget(target);
  }
  // Draw the eye pictures off screen, larger than the screen, then pass them through the
  // lenses' distortion mesh onto the target.
  const float oversample = std::max(lens_.oversample, 1.0f);
  // A 1280 x 720 screen at 1.5 gives a 1920 x 1080 picture; the same factor both ways keeps the
  // aspect.
  const int eyeWidth = static_cast<int>(std::lround(width * oversample));
  const int eyeHeight = static_cast<int>(std::lround(height * oversample));
  // Kept between frames and made anew only when the size changes, as when a capture asks for a
  // larger picture.
  if (!lensTarget_ || lensTarget_->width() != eyeWidth || lensTarget_->height() != eyeHeight)
    lensTarget_ = std::make_unique<RenderTexture>(eyeWidth, eyeHeight, 24);
  drawCameras(lensTarget_.get(), eyeWidth, eyeHeight, includeOwnTargets, stats);
  if (!backend_->bindTarget(target))
    return false;
  const PixelRect whole{0, 0, width, height};
  // Whatever the lens mesh leaves uncovered stays black instead of showing old contents.
  backend_->clear(whole, ClearFlags::SolidColor, Color::black());
  // The aspect is that of one half: 1280 x 720 gives 640 / 720, about 0.89. A zero height falls
  // back to 1.
  lensMesh_.update(lens_, height > 0 ? static_cast<float>(width) * 0.5f / height : 1.0f);
  backend_->drawLensPass(*lensTarget_, whole, lensMesh_);
  ++stats.drawCalls;
  return true;
}

void RenderSystem::drawCameras(RenderTexture* target, int width, int height, bool includeOwnTargets,
                               RenderStats& stats) {
  // Cameras with their own textures take their turn by depth, so a texture drawn at a lower depth
  // is ready for a later camera that shows it.
  for (Camera* camera : camerasInDrawOrder()) {
    if (RenderTexture* own = camera->targetTexture()) {
      if (includeOwnTargets)
        drawCamera(*camera, own, own->width(), own->height(), false, stats);
      continue;
    }
    drawCamera(*camera, target, width, height, true, stats);
  }
}

// Goes straight to drawCamera(), so there is no lens pass, no beforeDraw or afterDraw event and no
// present(), and lastFrameStats() stays as it was.
void RenderSystem::renderCamera(Camera& camera) {
  RenderStats unused;
  RenderTexture* target = camera.targetTexture();
  if (target)
    drawCamera(camera, target, target->width(), target->height(), false, unused);
  else
    drawCamera(camera, nullptr, screenWidth(), screenHeight(), true, unused);
}

void RenderSystem::gatherQuads(const QuadView& view) {
  // The batch still holds the previous camera's quads; without this they would be drawn again
  // here.
  viewQuads_.clear();
  viewQuads_.append(frameQuads_);
  for (QuadSource* source : quadSources_)
    source->submitQuads(viewQuads_, view);
}

void RenderSystem::drawCamera(Camera& camera, RenderTexture* target, int targetWidth,
                              int targetHeight, bool allowStereo, RenderStats& stats) {
  const PixelRect rect = Camera::pixelRectIn(camera.rect(), targetWidth, targetHeight);
  // Leaving here also keeps the aspect divisions below from dividing by a zero height.
  if (rect.width <= 0 || rect.height <= 0)
    return;
  if (!backend_->bindTarget(target))
    return;
  backend_->clear(rect, camera.clearFlags(), camera.backgroundColor());

  const glm::vec3 position = camera.node().position();
  const glm::quat rotation = camera.node().rotation();
  const bool twoEyes = allowStereo && stereo();
  const float aspect = static_cast<float>(rect.width) / rect.height;
  // One list and one set of quads for the camera, shared by both eyes.
  const glm::mat4 centre = camera.projectionFor(aspect) * Camera::viewMatrixAt(position, rotation);
  // Built from the point between the eyes, with their separation passed along, because both eyes
  // draw this one list.
  drawList_.build(renderers_, camera.cullingMask(), centre, twoEyes ? eyeSeparation_ : 0.0f);
  // Sources get the shape of one eye's view: a 1280 x 720 viewport gives 0.89 in stereo and 1.78
  // otherwise.
  const float eyeAspect = twoEyes && rect.width >= 2
                              ? static_cast<float>(rect.width / 2) / static_cast<float>(rect.height)
                              : aspect;
  gatherQuads(QuadView{position, rotation, camera.cullingMask(), &camera, eyeAspect,
                       twoEyes ? eyeSeparation_ : 0.0f});
  // Sorting has to follow gathering; it is done once from the centre, so both eyes draw the quads
  // in the same order.
  viewQuads_.sortForView(position, camera.cullingMask());

  // Runs once per eye, so the totals count shared lists twice in stereo: 3 mesh groups and 2 quad
  // runs make 10 draw calls.
  auto drawView = [&](const glm::vec3& eye, const PixelRect& viewport) {
    const float viewAspect = static_cast<float>(viewport.width) / viewport.height;
    const ViewSetup view{camera.projectionFor(viewAspect) * Camera::viewMatrixAt(eye, rotation),
                         eye, viewport};
    backend_->drawMeshes(view, lighting_, drawList_);
    backend_->drawQuads(view, viewQuads_);
    ++stats.views;
    stats.drawCalls += static_cast<int>(drawList_.groups().size() + viewQuads_.runs().size());
    stats.quadDrawCalls += static_cast<int>(viewQuads_.runs().size());
    stats.instances += static_cast<int>(drawList_.instances().size());
    stats.quads += static_cast<int>(viewQuads_.drawOrder().size());
    stats.triangles += trianglesOf(drawList_) +
                       kTrianglesPerQuad * static_cast<int>(viewQuads_.drawOrder().size());
  };
  // A viewport one pixel wide cannot be split, as its left half would have no width; it gets a
  // single centred view.
  if (!twoEyes || rect.width < 2) {
    drawView(position, rect);
    return;
  }
  // The camera's right in world space, scaled to half the distance: 0.064 moves each eye 0.032
  // from the centre.
  const glm::vec3 halfSeparation = rotation * glm::vec3(eyeSeparation_ * 0.5f, 0.0f, 0.0f);
  // The right eye takes the odd pixel, so a width of 1281 splits into 640 and 641 and no column is
  // left out.
  const int leftWidth = rect.width / 2;
  drawView(position - halfSeparation, {rect.x, rect.y, leftWidth, rect.height});
  drawView(position + halfSeparation,
           {rect.x + leftWidth, rect.y, rect.width - leftWidth, rect.height});
}

// ---- pixels ---------------------------------------------------------------------------------

bool RenderSystem::readPixels(const PixelRect& source, Texture& into, int destX, int destY) {
  const int targetWidth = activeTarget_ ? activeTarget_->width() : screenWidth();
  const int targetHeight = activeTarget_ ? activeTarget_->height() : screenHeight();
  // Destination = source + offset; clip the source to the target and the destination to
  // the texture.
  const int offsetX = destX - source.x;
  const int offsetY = destY - source.y;
  // Clipping trims the picture without shifting it: source x -10, width 100 and destX 5 give
  // offset 15 and x0 = 0, so target column 0 lands in texture column 15, where it would be
  // unclipped.
  const int x0 = std::max({source.x, 0, -offsetX});
  const int y0 = std::max({source.y, 0, -offsetY});
  const int x1 = std::min({source.x + source.width, targetWidth, into.width() - offsetX});
  const int y1 = std::min({source.y + source.height, targetHeight, into.height() - offsetY});
  if (x1 <= x0 || y1 <= y0)
    return false;
  const PixelRect clipped{x0, y0, x1 - x0, y1 - y0};
  // The back end fills tightly packed rows of the clipped width, while the texture's rows are
  // into.width() apart, so the rows are copied one by one.
  readScratch_.resize(static_cast<size_t>(clipped.width) * clipped.height);
  backend_->readPixels(activeTarget_, clipped, readScratch_.data());
  auto pixels = into.pixels32();
  for (int y = 0; y < clipped.height; ++y)
    std::copy_n(
        readScratch_.begin() + static_cast<ptrdiff_t>(y) * clipped.width, clipped.width,
        pixels.begin() + static_cast<ptrdiff_t>(y0 + offsetY + y) * into.width() + (x0 + offsetX));
  return true;
}

std::unique_ptr<Texture> RenderSystem::captureToTexture(int superSize) {
  superSize = std::max(superSize, 1);
  const int width = screenWidth() * superSize;
  const int height = screenHeight() * superSize;
  // At superSize 2 a 1280 x 720 screen gives 2560 x 1440, and an active lens pass draws its eye
  // pictures 1.5 times larger again.
  RenderTexture target(width, height, 24);
  RenderStats unused;
  // Cameras with their own textures are left out, so those textures keep what was last drawn into
  // them.
  if (!drawScreenPicture(&target, width, height, false, unused))
    return nullptr;
  auto picture = std::make_unique<Texture>(width, height);
  backend_->readPixels(&target, {0, 0, width, height}, picture->pixels32().data());
  // The target is destroyed on return, so the screen is bound again first.
  backend_->bindTarget(nullptr);
  picture->apply();
  return picture;
}

bool RenderSystem::captureScreenshot(const std::string& path, int superSize) {
  std::unique_ptr<Texture> picture = captureToTexture(superSize);
  if (!picture) {
    log::error("render: cannot capture a screenshot for " + path);
    return false;
  }
  // A result that holds something is the reason the write failed; an empty one means the file was
  // written.
  if (auto failure = PngWriter::write(path, *picture)) {
    log::error("render: cannot write screenshot " + path + ": " + *failure);
    return false;
  }
  return true;
}

}  // namespace orbek
