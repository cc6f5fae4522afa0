#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/vec4.hpp>

#include "platform/core/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {
namespace {

// The angle (degrees, counter-clockwise from +x) of the middle of an edge, seen from the
// rectangle's centre.
float originAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right:
      return 0.0f;
    case FillOrigin::Top:
      return 90.0f;
    case FillOrigin::Left:
      return 180.0f;
    case FillOrigin::Bottom:
    default:
      return -90.0f;
  }
}

// Where a ray from the centre at `degrees` leaves the square [-1, 1]^2.
glm::vec2 squareEdgePoint(float degrees) {
  const float radians = degrees * math::kDeg2Rad;
  const glm::vec2 d(std::cos(radians), std::sin(radians));
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

// A cover reaches this share of its size past the view's edges, so that no rounding of the
// rasteriser leaves a line of the world showing along an edge.
constexpr float kCoverSlack = 0.02f;
// A view ray this close to parallel to the image's plane never meets it.
constexpr float kParallel = 1e-6f;

}  // namespace

std::optional<Image::LocalRect> Image::viewCover(const glm::mat4& localToWorld,
                                                 const QuadView& view) {
  if (view.camera == nullptr || view.aspect <= 0.0f)
    return std::nullopt;
  const glm::mat4 worldToLocal = glm::inverse(localToWorld);
  const glm::vec3 origin(localToWorld[3]);
  const glm::vec3 normal = math::normalize(glm::vec3(localToWorld[2]));
  const glm::mat4 projection = view.camera->projectionFor(view.aspect);
  const glm::vec3 halfSeparation = view.rotation * glm::vec3(view.eyeSeparation * 0.5f, 0, 0);
  glm::vec2 min(std::numeric_limits<float>::max());
  glm::vec2 max(std::numeric_limits<float>::lowest());
  for (const glm::vec3& eye : {view.position - halfSeparation, view.position + halfSeparation}) {
    const glm::mat4 clipToWorld =
        glm::inverse(projection * Camera::viewMatrixAt(eye, view.rotation));
    for (const glm::vec2& corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      const glm::vec4 farPoint = clipToWorld * glm::vec4(corner, 1.0f, 1.0f);
      const glm::vec3 direction = glm::vec3(farPoint / farPoint.w) - eye;
      const float along = glm::dot(direction, normal);
      if (std::abs(along) < kParallel)
        return std::nullopt;
      const float t = glm::dot(origin - eye, normal) / along;
      if (t <= 0.0f)
        return std::nullopt;
      const glm::vec2 local(worldToLocal * glm::vec4(eye + t * direction, 1.0f));
      min = glm::min(min, local);
      max = glm::max(max, local);
    }
  }
  const glm::vec2 slack = (max - min) * kCoverSlack;
  return LocalRect{min - slack, max + slack};
}

void Image::setFillAmount(float amount) {
  fillAmount_ = math::clamp01(amount);
}

void Image::addQuads(QuadBatch& batch, const GraphicDrawContext& context) {
  const Color color = drawColor(context.groupAlpha);
  if (color.a <= 0.0f)
    return;
  QuadState state = context.state;
  state.texture = sprite_.texture;
  switch (fillMethod_) {
    case FillMethod::None: {
      std::optional<LocalRect> cover;
      if (coverView_ && context.view != nullptr)
        cover = viewCover(context.localToWorld, *context.view);
      batch.addRect(context.localToWorld, cover ? cover->min : localMin(),
                    cover ? cover->max : localMax(), color, state, sprite_.uvMin, sprite_.uvMax);
      break;
    }
    case FillMethod::Horizontal:
      addBand(batch, context.localToWorld, state, color, false);
      break;
    case FillMethod::Vertical:
      addBand(batch, context.localToWorld, state, color, true);
      break;
    case FillMethod::Radial360:
      addRadial(batch, context.localToWorld, state, color);
      break;
  }
}

// The filled share of one axis: positions and texture coordinates cut alike.
void Image::addBand(QuadBatch& batch, const glm::mat4& localToWorld, const QuadState& state,
                    const Color& color, bool vertical) const {
  if (fillAmount_ <= 0.0f)
    return;
  const int axis = vertical ? 1 : 0;
  const bool fromFar = fillOrigin_ == (vertical ? FillOrigin::Top : FillOrigin::Right);
  glm::vec2 min = localMin();
  glm::vec2 max = localMax();
  glm::vec2 uvMin = sprite_.uvMin;
  glm::vec2 uvMax = sprite_.uvMax;
  if (fromFar) {
    min[axis] = max[axis] - (max[axis] - min[axis]) * fillAmount_;
    uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * fillAmount_;
  } else {
    max[axis] = min[axis] + (max[axis] - min[axis]) * fillAmount_;
    uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * fillAmount_;
  }
  batch.addRect(localToWorld, min, max, color, state, uvMin, uvMax);
}

// A fan of triangles from the centre, split at the rectangle's corners so that each outer
// edge lies on one side. Angles are measured in the rectangle stretched to a square, so a
// quarter of the amount is a quarter of the rectangle.
void Image::addRadial(QuadBatch& batch, const glm::mat4& localToWorld, const QuadState& state,
                      const Color& color) const {
  if (fillAmount_ <= 0.0f)
    return;
  const glm::vec2 min = localMin();
  const glm::vec2 max = localMax();
  const glm::vec2 centre = (min + max) * 0.5f;
  const glm::vec2 half = (max - min) * 0.5f;
  const glm::vec2 uvCentre = (sprite_.uvMin + sprite_.uvMax) * 0.5f;
  const glm::vec2 uvHalf = (sprite_.uvMax - sprite_.uvMin) * 0.5f;
  auto vertex = [&](const glm::vec2& square) {
    const glm::vec2 local = centre + square * half;
    return QuadVertex{glm::vec3(localToWorld * glm::vec4(local, 0.0f, 1.0f)),
                      uvCentre + square * uvHalf, color};
  };

  const float direction = fillClockwise_ ? -1.0f : 1.0f;
  const float sweep = 360.0f * fillAmount_;
  const float start = originAngle(fillOrigin_);
  const QuadVertex hub = vertex({0.0f, 0.0f});
  float done = 0.0f;
  while (sweep - done > 1e-4f) {
    // The next corner (at 45 + 90k degrees) in the sweep's direction, or the sweep's end.
    const float angle = start + direction * done;
    const float fromCorner = math::repeat(direction * (angle - 45.0f), 90.0f);
    float toCorner = 90.0f - fromCorner;
    if (toCorner < 1e-3f)
      toCorner += 90.0f;  // standing on a corner already
    const float step = std::min(toCorner, sweep - done);
    const QuadVertex a = vertex(squareEdgePoint(angle));
    const QuadVertex b = vertex(squareEdgePoint(angle + direction * step));
    batch.add({hub, a, b, b}, state);
    done += step;
  }
}

void Image::reflect(TypeBuilder<Image>& t) {
  t.base<Graphic>();
  t.field("sprite", &Image::sprite_);
  t.field("fillMethod", &Image::fillMethod_);
  t.field("fillOrigin", &Image::fillOrigin_);
  t.field("fillAmount", &Image::fillAmount_);
  t.field("fillClockwise", &Image::fillClockwise_);
  t.field("coverView", &Image::coverView_);
  t.operation("setFillAmount", &Image::setFillAmount);
}

void Image::onCreate() {
  setFillAmount(fillAmount_);
}

}  // namespace orbek
