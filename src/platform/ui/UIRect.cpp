/*
 * Does the geometry of a pivoted rectangle lying in its node's z = 0 plane. Size and pivot give
 * the local bounds, and the node's transform carries corners out to world space and rays back into
 * local space, so moving or scaling the node needs no update here.
 */
#include "platform/ui/UIRect.h"

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

glm::vec2 UIRect::anchoredPosition() const {
  const glm::vec3& p = node().localPosition();
  return {p.x, p.y};
}

void UIRect::setAnchoredPosition(const glm::vec2& position) {
  node().setLocalPosition({position.x, position.y, node().localPosition().z});
}

bool UIRect::containsLocalPoint(const glm::vec2& point) const {
  const glm::vec2 min = localMin();
  const glm::vec2 max = localMax();
  // Strict comparisons mean a rectangle of zero width or height contains no point.
  return point.x > min.x && point.x < max.x && point.y > min.y && point.y < max.y;
}

std::array<glm::vec3, 4> UIRect::worldCorners() const {
  const glm::vec2 min = localMin();
  const glm::vec2 max = localMax();
  const Node& n = node();
  return {n.transformPoint({min.x, min.y, 0.0f}), n.transformPoint({max.x, min.y, 0.0f}),
          n.transformPoint({max.x, max.y, 0.0f}), n.transformPoint({min.x, max.y, 0.0f})};
}

std::optional<float> UIRect::raycast(const Ray& ray, glm::vec2* localHit) const {
  // In local space the ray is origin + t * direction with the same t as in world space.
  const glm::mat4 toLocal = node().worldToLocal();
  // w = 1 lets the node's translation move the origin; w = 0 keeps it out of the direction. The
  // direction must not be normalised, or t would no longer be a world-space parameter.
  const glm::vec3 origin(toLocal * glm::vec4(ray.origin, 1.0f));
  const glm::vec3 direction(toLocal * glm::vec4(ray.direction, 0.0f));
  if (std::abs(direction.z) < 1e-9f)
    return std::nullopt;
  // Solves origin.z + t * direction.z = 0: from z = -4 with direction z = 2 the plane is met at t
  // = 2.
  const float t = -origin.z / direction.z;
  if (t < 0.0f)
    return std::nullopt;
  const glm::vec2 hit(origin.x + t * direction.x, origin.y + t * direction.y);
  if (!containsLocalPoint(hit))
    return std::nullopt;
  if (localHit)
    *localHit = hit;
  return t;
}

void UIRect::reflect(TypeBuilder<UIRect>& t) {
  t.field("size", &UIRect::size_);
  t.field("pivot", &UIRect::pivot_);
  t.disallowMultiple();
}

}  // namespace orbek
