/*
 * Turns a camera's node pose and lens settings into view and projection matrices, and converts
 * points between world, viewport and screen pixels with them. The viewport rectangle is a fraction
 * of the current target, either a render texture or the screen, so the pixel rectangle, the aspect
 * and the projection all change with that target. Drawing itself is handed to the render system,
 * with which the camera is registered while enabled.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

Camera::Camera() = default;

Camera::~Camera() {
  if (registeredWith_)
    registeredWith_->removeCamera(*this);
}

RenderSystem& Camera::renderSystem() const {
  return engine().system<RenderSystem>();
}

int Camera::targetWidth() const {
  return target_ ? target_->width() : renderSystem().screenWidth();
}

int Camera::targetHeight() const {
  return target_ ? target_->height() : renderSystem().screenHeight();
}

PixelRect Camera::pixelRect() const {
  return pixelRectIn(rect_, targetWidth(), targetHeight());
}

// Edges are clamped and rounded rather than the size, so viewports sharing an edge neither overlap
// nor leave a gap: on a 101 pixel width, halves become 0 to 51 and 51 to 101. A rectangle reaching
// outside the target is cut, not shifted.
PixelRect Camera::pixelRectIn(const ViewportRect& rect, int width, int height) {
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
  const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  const int left = static_cast<int>(std::lround(x0 * width));
  const int bottom = static_cast<int>(std::lround(y0 * height));
  return {left, bottom, static_cast<int>(std::lround(x1 * width)) - left,
          static_cast<int>(std::lround(y1 * height)) - bottom};
}

float Camera::aspect() const {
  const PixelRect r = pixelRect();
  // An empty rectangle gives 1, keeping a zero out of the projection's division.
  return r.height > 0 && r.width > 0 ? static_cast<float>(r.width) / r.height : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  return viewMatrixAt(node().position(), node().rotation());
}

glm::mat4 Camera::viewMatrixAt(const glm::vec3& position, const glm::quat& rotation) {
  // Camera space is the camera's own frame without scale: x right, y up, z forward.
  return glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 Camera::projectionMatrix() const {
  return projectionFor(aspect());
}

glm::mat4 Camera::projectionFor(float aspect) const {
  // Left-handed: camera space +z maps into the screen, to OpenGL's -1..1 depth range.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // With this projection clip w equals the depth in view space, so it is near zero for points
  // level with the camera. Behind the camera it is negative and mirrors x and y; the returned z, a
  // distance along the view axis, tells the two cases apart.
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = worldToViewportPoint(world);
  const PixelRect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
  const PixelRect r = pixelRect();
  const float w = r.width > 0 ? static_cast<float>(r.width) : 1.0f;
  const float h = r.height > 0 ? static_cast<float>(r.height) : 1.0f;
  const glm::vec2 ndc((screen.x - r.x) / w * 2.0f - 1.0f, (screen.y - r.y) / h * 2.0f - 1.0f);
  // Unprojects the same pixel at both ends of the depth range; the ray therefore starts on the
  // near plane, not at the camera's position.
  const glm::mat4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

void Camera::render() {
  renderSystem().renderCamera(*this);
}

bool Camera::renderToTexture(Texture& texture) {
  RenderSystem& system = renderSystem();
  RenderTexture target(texture.width(), texture.height(), 24);
  RenderTexture* previousTarget = target_;
  RenderTexture* previousActive = system.activeTarget();
  // The target is a local, so the previous pointer must be put back before returning. Meanwhile
  // the aspect follows the texture's size.
  target_ = &target;
  system.renderCamera(*this);
  system.setActiveTarget(&target);
  const bool read = system.readPixels({0, 0, texture.width(), texture.height()}, texture);
  system.setActiveTarget(previousActive);
  target_ = previousTarget;
  if (read)
    texture.apply();
  return read;
}

void Camera::onEnable() {
  registeredWith_ = &renderSystem();
  registeredWith_->addCamera(*this);
}

void Camera::onDisable() {
  if (registeredWith_)
    registeredWith_->removeCamera(*this);
  // Cleared so that the destructor does not remove the camera a second time.
  registeredWith_ = nullptr;
}

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView_);
  t.field("nearClipPlane", &Camera::near_);
  t.field("farClipPlane", &Camera::far_);
  t.field("rect", &Camera::rect_);
  t.field("backgroundColor", &Camera::background_);
  t.field("clearFlags", &Camera::clearFlags_);
  t.field("depth", &Camera::depth_);
  t.field("cullingMask", &Camera::cullingMask_);
}

}  // namespace orbek
