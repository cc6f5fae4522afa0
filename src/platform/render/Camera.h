#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class RenderSystem;
class RenderTexture;
class Texture;

// A perspective camera at its object's world placement, looking along the node's forward
// (+z) with +y up. Enabled cameras draw every frame, lower depth() first, into their
// viewport rectangle of the screen or of their target texture.
//
// Screen coordinates are pixels of the camera's render target (the screen, or the target
// texture) with the origin at the bottom-left, x right and y up. worldToScreenPoint gives
// z = the point's depth in front of the camera in world units (negative behind it). The
// projection maths needs no graphics device, so it works under the null renderer too.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  const char* typeName() const override { return "Camera"; }
  static void reflect(TypeBuilder<Camera>& t);

  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return near_; }
  void setNearClipPlane(float distance) { near_ = distance; }
  float farClipPlane() const { return far_; }
  void setFarClipPlane(float distance) { far_ = distance; }

  // The part of the target drawn into, in fractions (clamped to the target when used).
  const ViewportRect& rect() const { return rect_; }
  void setRect(const ViewportRect& rect) { rect_ = rect; }
  const Color& backgroundColor() const { return background_; }
  void setBackgroundColor(const Color& color) { background_ = color; }
  ClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(ClearFlags flags) { clearFlags_ = flags; }
  // Drawing order among cameras: lower first (later cameras draw over earlier ones).
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  // Which layers this camera draws (see MeshRenderer::layers, QuadState::layers).
  uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(uint32_t mask) { cullingMask_ = mask; }

  // Not owned. nullptr: the screen.
  RenderTexture* targetTexture() const { return target_; }
  void setTargetTexture(RenderTexture* target) { target_ = target; }

  // Size of the render target in pixels (the screen's size from the render system).
  int targetWidth() const;
  int targetHeight() const;
  // The viewport in the target's pixels.
  PixelRect pixelRect() const;
  int pixelWidth() const { return pixelRect().width; }
  int pixelHeight() const { return pixelRect().height; }
  float aspect() const;

  // World -> camera space (left-handed: x right, y up, z forward).
  glm::mat4 worldToCameraMatrix() const;
  // Camera space -> clip space (OpenGL clip volume, depth -1..1).
  glm::mat4 projectionMatrix() const;
  // The same for another viewport shape (an eye's half of the view).
  glm::mat4 projectionFor(float aspect) const;
  // The view matrix of an eye at a world position and rotation.
  static glm::mat4 viewMatrixAt(const glm::vec3& position, const glm::quat& rotation);
  // A fractional rectangle in the pixels of a width x height target.
  static PixelRect pixelRectIn(const ViewportRect& rect, int width, int height);

  // Pixels of the target from the bottom-left of the target (not of the viewport), z = depth
  // in world units. A point behind the camera (z <= 0) projects through the mirrored side.
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  // 0..1 across the viewport, z = depth in world units.
  glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
  // The ray from the camera through a screen pixel (x, y in target pixels).
  Ray screenPointToRay(const glm::vec2& screen) const;

  // Draws this camera once now, into its target texture (or the screen when it has none).
  void render();
  // Draws this camera once into an off-screen target of the texture's size and copies the
  // picture into the texture's pixels (then applies it). Returns false when nothing could be
  // drawn (the null renderer draws only the clear colour and returns true).
  bool renderToTexture(Texture& texture);

  void onEnable() override;
  void onDisable() override;

 private:
  RenderSystem& renderSystem() const;

  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  ViewportRect rect_;
  Color background_{0.19f, 0.30f, 0.47f, 1.0f};
  ClearFlags clearFlags_ = ClearFlags::SolidColor;
  float depth_ = 0.0f;
  uint32_t cullingMask_ = ~0u;
  RenderTexture* target_ = nullptr;
  RenderSystem* registeredWith_ = nullptr;
};

}  // namespace orbek
