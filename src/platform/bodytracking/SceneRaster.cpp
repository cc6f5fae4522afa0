#include "platform/bodytracking/SceneRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace orbek::bt {
namespace {

using J = JointType;

enum class Material : uint8_t { Skin, Shirt, Trousers, Shoes };

struct BoneShape {
  J from;
  J to;
  float radius;
  Material material;
};

// The body as capsules along its bones, for a person of the default height.
constexpr BoneShape kShapes[] = {
    {J::Waist, J::Torso, 0.13f, Material::Shirt},
    {J::Torso, J::Neck, 0.15f, Material::Shirt},
    {J::Neck, J::Head, 0.055f, Material::Skin},
    {J::Head, J::Head, 0.11f, Material::Skin},
    {J::LeftCollar, J::LeftShoulder, 0.06f, Material::Shirt},
    {J::LeftShoulder, J::LeftElbow, 0.055f, Material::Shirt},
    {J::LeftElbow, J::LeftWrist, 0.045f, Material::Skin},
    {J::LeftWrist, J::LeftHand, 0.045f, Material::Skin},
    {J::LeftHand, J::LeftFingertip, 0.035f, Material::Skin},
    {J::RightCollar, J::RightShoulder, 0.06f, Material::Shirt},
    {J::RightShoulder, J::RightElbow, 0.055f, Material::Shirt},
    {J::RightElbow, J::RightWrist, 0.045f, Material::Skin},
    {J::RightWrist, J::RightHand, 0.045f, Material::Skin},
    {J::RightHand, J::RightFingertip, 0.035f, Material::Skin},
    {J::Waist, J::LeftHip, 0.11f, Material::Trousers},
    {J::LeftHip, J::LeftKnee, 0.075f, Material::Trousers},
    {J::LeftKnee, J::LeftAnkle, 0.055f, Material::Trousers},
    {J::LeftAnkle, J::LeftFoot, 0.045f, Material::Shoes},
    {J::Waist, J::RightHip, 0.11f, Material::Trousers},
    {J::RightHip, J::RightKnee, 0.075f, Material::Trousers},
    {J::RightKnee, J::RightAnkle, 0.055f, Material::Trousers},
    {J::RightAnkle, J::RightFoot, 0.045f, Material::Shoes},
};

constexpr float kNoHit = SceneRaster::kNoHit;
using Hit = SceneRaster::Hit;
constexpr glm::vec3 kLight{0.30f, 0.80f, -0.52f};
const glm::vec3 kLightDirection = glm::normalize(kLight);

// Nearest positive hit of a ray (unit direction) with a sphere, given the ray's origin less
// the centre (`oc`) and its squared length less the squared radius (`c`); or kNoHit.
float hitSphere(const glm::vec3& oc, float c, const glm::vec3& dir) {
  const float b = glm::dot(oc, dir);
  const float h = b * b - c;
  if (h < 0.0f)
    return kNoHit;
  const float t = -b - std::sqrt(h);
  return t > 0.0f ? t : kNoHit;
}

// A capsule (segment a-b, radius r) as the rays from one origin meet it: what does not depend
// on a ray's direction is worked out once, the sums the same as for a lone ray.
class CapsuleCast {
 public:
  CapsuleCast(const glm::vec3& origin, const glm::vec3& a, const glm::vec3& b, float r)
      : ba_(b - a), oa_(origin - a), ob_(origin - b) {
    baba_ = glm::dot(ba_, ba_);
    baoa_ = glm::dot(ba_, oa_);
    const float oaoa = glm::dot(oa_, oa_);
    qc_ = baba_ * oaoa - baoa_ * baoa_ - r * r * baba_;
    capA_ = oaoa - r * r;
    capB_ = glm::dot(ob_, ob_) - r * r;
  }

  // Nearest positive hit of a ray (unit direction), or kNoHit.
  float hit(const glm::vec3& dir) const {
    if (baba_ < 1e-10f)
      return hitSphere(oa_, capA_, dir);
    const float bard = glm::dot(ba_, dir);
    const float rdoa = glm::dot(dir, oa_);
    const float qa = baba_ - bard * bard;
    if (qa > 1e-10f) {
      const float qb = baba_ * rdoa - baoa_ * bard;
      const float h = qb * qb - qa * qc_;
      if (h < 0.0f)
        return kNoHit;
      const float t = (-qb - std::sqrt(h)) / qa;
      const float y = baoa_ + t * bard;
      if (y > 0.0f && y < baba_)
        return t > 0.0f ? t : kNoHit;
      // Otherwise the ray meets one of the end caps, or nothing.
    }
    return std::min(hitSphere(oa_, capA_, dir), hitSphere(ob_, capB_, dir));
  }

 private:
  glm::vec3 ba_;
  glm::vec3 oa_;
  glm::vec3 ob_;
  float baba_;
  float baoa_;
  float qc_;
  float capA_;
  float capB_;
};

// The sphere around a capsule, seen from a fixed ray origin: most pixels of a capsule's
// outline miss it, and a ray that misses the sphere, or meets it only beyond what the pixel
// already shows, cannot meet the capsule nearer. One dot product a pixel.
class BoundingSphere {
 public:
  BoundingSphere(const glm::vec3& origin, const glm::vec3& a, const glm::vec3& b, float r) {
    const glm::vec3 centre = 0.5f * (a + b);
    // A little larger than exact, so that rounding never drops a pixel the capsule covers.
    const float radius = (0.5f * glm::length(b - a) + r) * kSlack + kSlackMetres;
    fromCentre_ = origin - centre;
    c_ = glm::dot(fromCentre_, fromCentre_) - radius * radius;
  }

  bool mayBeNearer(const glm::vec3& dir, float nearest) const {
    const float b = glm::dot(fromCentre_, dir);
    const float h = b * b - c_;
    if (h < 0.0f)
      return false;
    return -b - std::sqrt(h) < nearest;
  }

 private:
  static constexpr float kSlack = 1.001f;
  static constexpr float kSlackMetres = 1e-3f;
  glm::vec3 fromCentre_;
  float c_;
};

glm::vec3 capsuleNormal(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ba = b - a;
  const float baba = glm::dot(ba, ba);
  const float s = baba < 1e-10f ? 0.0f : std::clamp(glm::dot(p - a, ba) / baba, 0.0f, 1.0f);
  return glm::normalize(p - (a + ba * s));
}

Color3 materialColor(Material material, const Color3& shirt) {
  switch (material) {
    case Material::Skin:
      return {224, 172, 140};
    case Material::Shirt:
      return shirt;
    case Material::Trousers:
      return {50, 55, 75};
    case Material::Shoes:
      break;
  }
  return {30, 30, 30};
}

void hitRoom(const glm::vec3& origin, const glm::vec3& dir, Hit& hit) {
  // Floor (y = 0), seen from above.
  if (dir.y < -1e-6f) {
    const float t = -origin.y / dir.y;
    if (t > 0.0f && t < hit.t) {
      const glm::vec3 p = origin + dir * t;
      const bool light =
          ((static_cast<int>(std::floor(p.x * 2.0f)) + static_cast<int>(std::floor(p.z * 2.0f))) &
           1) == 0;
      hit = {t, {0.0f, 1.0f, 0.0f}, light ? Color3{175, 175, 170} : Color3{135, 135, 130}, 0};
    }
  }
  if (dir.z > 1e-6f) {
    const float t = (SceneRaster::kBackWallZ - origin.z) / dir.z;
    if (t > 0.0f && t < hit.t)
      hit = {t, {0.0f, 0.0f, -1.0f}, {205, 195, 170}, 0};
  }
  if (std::fabs(dir.x) > 1e-6f) {
    const float wall = dir.x > 0.0f ? SceneRaster::kSideWallX : -SceneRaster::kSideWallX;
    const float t = (wall - origin.x) / dir.x;
    if (t > 0.0f && t < hit.t)
      hit = {t, {dir.x > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f}, {185, 178, 160}, 0};
  }
}

Color3 shade(const Hit& hit) {
  const float light = 0.35f + 0.65f * std::max(0.0f, glm::dot(hit.normal, kLightDirection));
  auto channel = [light](uint8_t c) {
    return static_cast<uint8_t>(std::min(255.0f, static_cast<float>(c) * light + 0.5f));
  };
  return {channel(hit.albedo.Red), channel(hit.albedo.Green), channel(hit.albedo.Blue)};
}

}  // namespace

void SceneRaster::render(const SensorGeometry& geometry, std::span<const Person> people,
                         uint64_t timestamp, DepthFrame* depth, UserFrame* user,
                         ColorFrame* color) {
  const int rows = geometry.rows();
  const int cols = geometry.cols();
  if (depth)
    depth->assign(rows, cols, timestamp);
  if (user) {
    user->assign(rows, cols, timestamp);
    user->setFloor(geometry.floorPoint(), geometry.floorNormal());
  }
  if (color)
    color->assign(rows, cols, timestamp);
  if (!depth && !user && !color)
    return;

  const bool roomCastAgain = keepRoom(geometry);
  listCapsules(geometry, people);
  markedArea_ = {};
  if (roomCastAgain) {
    markRect({0, 0, cols, rows});
    castMarked(geometry);
  } else {
    castChanges(geometry);
  }
  shadeMarked(geometry);
  keptCapsules_.swap(capsules_);
  copyKept(depth, user, color);
}

bool SceneRaster::keepRoom(const SensorGeometry& geometry) {
  const Pose pose{geometry.height(), geometry.pitch(), geometry.cols(), geometry.rows(),
                  geometry.horizontalFov()};
  if (roomPose_ == pose)
    return false;
  castRoom(geometry);
  roomPose_ = pose;
  return true;
}

// One ray per pixel, the room only: each pixel's ray, and what the room alone shows there.
void SceneRaster::castRoom(const SensorGeometry& geometry) {
  const int rows = geometry.rows();
  const int cols = geometry.cols();
  const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(cols);
  directions_.resize(count);
  rayScale_.resize(count);
  roomT_.resize(count);
  roomDepth_.resize(count);
  roomColor_.resize(count);
  nearestT_.resize(count);
  shown_.resize(count);
  keptDepth_.resize(count);
  keptUser_.resize(count);
  keptColor_.resize(count);
  marked_.assign(count, kUnmarked);
  const glm::vec3 origin = geometry.sensorPosition();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const size_t i = static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
      const glm::vec3 ray = geometry.pixelRay(r, c);
      const float length = glm::length(ray);
      // Depth is along the sensor's z axis: the ray's unit length covers 1 / length of it.
      rayScale_[i] = 1.0f / length;
      directions_[i] = geometry.sensorRotation() * (ray / length);
      Hit hit;
      hitRoom(origin, directions_[i], hit);
      const float depthMm = hit.t * rayScale_[i] * 1000.0f;
      const bool seen = hit.t != kNoHit && depthMm <= kMaxDepthMm;
      roomT_[i] = hit.t;
      roomDepth_[i] = seen ? static_cast<uint16_t>(std::lround(depthMm)) : 0;
      roomColor_[i] = seen ? shade(hit) : Color3{};
    }
  }
}

void SceneRaster::listCapsules(const SensorGeometry& geometry, std::span<const Person> people) {
  capsules_.clear();
  for (const Person& person : people) {
    const float scale = person.height / SimulatedPerson::kDefaultHeight;
    for (const BoneShape& shape : kShapes) {
      Capsule capsule;
      capsule.a = person.body->at(shape.from);
      capsule.b = person.body->at(shape.to);
      capsule.radius = shape.radius * scale;
      capsule.albedo = materialColor(shape.material, person.shirt);
      capsule.userId = person.userId;
      capsule.rect = outline(geometry, capsule.a, capsule.b, capsule.radius);
      capsules_.push_back(capsule);
    }
  }
  // The two lists trade places after each frame; the changes are at most as many.
  keptCapsules_.reserve(capsules_.size());
  changed_.reserve(std::max(capsules_.size(), keptCapsules_.size()));
}

// Only capsules that came, went or moved change the picture. Where one of them showed, what is
// behind it shows now: those pixels are cast again from the room through every capsule. Any
// other pixel still shows its surface unless a capsule that moved or came is now nearer there,
// or as near and before it in body order (as a cast from scratch would have it).
void SceneRaster::castChanges(const SensorGeometry& geometry) {
  changed_.clear();
  const size_t common = std::min(capsules_.size(), keptCapsules_.size());
  const size_t either = std::max(capsules_.size(), keptCapsules_.size());
  for (size_t k = 0; k < either; ++k)
    if (k >= common || !capsules_[k].castsAs(keptCapsules_[k]))
      changed_.push_back(static_cast<int32_t>(k));
  if (changed_.empty())
    return;
  for (const int32_t k : changed_)
    if (static_cast<size_t>(k) < keptCapsules_.size())
      markShownBy(k, keptCapsules_[static_cast<size_t>(k)].rect);
  if (markedArea_.right > markedArea_.left)
    castMarked(geometry);
  const glm::vec3 origin = geometry.sensorPosition();
  for (const int32_t k : changed_)
    if (static_cast<size_t>(k) < capsules_.size())
      castOver(origin, k);
}

void SceneRaster::markShownBy(int32_t index, const PixelRect& rect) {
  const auto cols = static_cast<size_t>(roomPose_->cols);
  for (int r = rect.top; r < rect.bottom; ++r) {
    for (int c = rect.left; c < rect.right; ++c) {
      const size_t i = static_cast<size_t>(r) * cols + static_cast<size_t>(c);
      if (shown_[i] == index) {
        marked_[i] = kCastAgain;
        markArea({c, r, c + 1, r + 1});
      }
    }
  }
}

void SceneRaster::markArea(const PixelRect& rect) {
  const bool first = markedArea_.right <= markedArea_.left;
  markedArea_.left = first ? rect.left : std::min(markedArea_.left, rect.left);
  markedArea_.top = first ? rect.top : std::min(markedArea_.top, rect.top);
  markedArea_.right = first ? rect.right : std::max(markedArea_.right, rect.right);
  markedArea_.bottom = first ? rect.bottom : std::max(markedArea_.bottom, rect.bottom);
}

// A capsule over the pixels not cast again: it takes one where it is nearer than the surface
// shown, or as near and before it in body order (the room comes before every capsule).
void SceneRaster::castOver(const glm::vec3& origin, int32_t index) {
  const Capsule& capsule = capsules_[static_cast<size_t>(index)];
  const BoundingSphere bound(origin, capsule.a, capsule.b, capsule.radius);
  const CapsuleCast cast(origin, capsule.a, capsule.b, capsule.radius);
  const auto cols = static_cast<size_t>(roomPose_->cols);
  for (int r = capsule.rect.top; r < capsule.rect.bottom; ++r) {
    for (int c = capsule.rect.left; c < capsule.rect.right; ++c) {
      const size_t i = static_cast<size_t>(r) * cols + static_cast<size_t>(c);
      if (marked_[i] == kCastAgain)
        continue;
      const glm::vec3& dir = directions_[i];
      if (!bound.mayBeNearer(dir, nearestT_[i]))
        continue;
      const float t = cast.hit(dir);
      if (t < nearestT_[i] || (t == nearestT_[i] && index < shown_[i])) {
        nearestT_[i] = t;
        shown_[i] = index;
        marked_[i] = kTakenOver;
        markArea({c, r, c + 1, r + 1});
      }
    }
  }
}

void SceneRaster::markRect(const PixelRect& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top)
    return;
  markArea(rect);
  const auto cols = static_cast<size_t>(roomPose_->cols);
  for (int r = rect.top; r < rect.bottom; ++r) {
    const size_t row = static_cast<size_t>(r) * cols;
    std::fill(marked_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(rect.left)),
              marked_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(rect.right)),
              kCastAgain);
  }
}

// Calls `visit` with the index of every pixel of the marked area, row by row.
template <class Visit>
void SceneRaster::forEachInMarkedArea(const SensorGeometry& geometry, Visit visit) {
  const PixelRect area = markedArea_;
  const auto cols = static_cast<size_t>(geometry.cols());
  for (int r = area.top; r < area.bottom; ++r)
    for (int c = area.left; c < area.right; ++c)
      visit(static_cast<size_t>(r) * cols + static_cast<size_t>(c));
}

void SceneRaster::castMarked(const SensorGeometry& geometry) {
  forEachInMarkedArea(geometry, [&](size_t i) {
    if (marked_[i] == kCastAgain) {
      nearestT_[i] = roomT_[i];
      shown_[i] = kRoomShown;
    }
  });
  const glm::vec3 origin = geometry.sensorPosition();
  for (size_t k = 0; k < capsules_.size(); ++k)
    castCapsule(origin, static_cast<int32_t>(k));
}

void SceneRaster::shadeMarked(const SensorGeometry& geometry) {
  const glm::vec3 origin = geometry.sensorPosition();
  forEachInMarkedArea(geometry, [&](size_t i) {
    if (marked_[i] != kUnmarked) {
      shadePixel(origin, i);
      marked_[i] = kUnmarked;
    }
  });
}

// A capsule is tested only against the marked pixels its outline can cover; it takes a pixel
// only from a farther surface, so the first of equally near capsules keeps it.
void SceneRaster::castCapsule(const glm::vec3& origin, int32_t index) {
  const Capsule& capsule = capsules_[static_cast<size_t>(index)];
  const PixelRect& area = markedArea_;
  const int top = std::max(capsule.rect.top, area.top);
  const int bottom = std::min(capsule.rect.bottom, area.bottom);
  const int left = std::max(capsule.rect.left, area.left);
  const int right = std::min(capsule.rect.right, area.right);
  if (top >= bottom || left >= right)
    return;
  const BoundingSphere bound(origin, capsule.a, capsule.b, capsule.radius);
  const CapsuleCast cast(origin, capsule.a, capsule.b, capsule.radius);
  const auto cols = static_cast<size_t>(roomPose_->cols);
  for (int r = top; r < bottom; ++r) {
    for (int c = left; c < right; ++c) {
      const size_t i = static_cast<size_t>(r) * cols + static_cast<size_t>(c);
      if (marked_[i] != kCastAgain)
        continue;
      const glm::vec3& dir = directions_[i];
      if (!bound.mayBeNearer(dir, nearestT_[i]))
        continue;
      const float t = cast.hit(dir);
      if (t < nearestT_[i]) {
        nearestT_[i] = t;
        shown_[i] = index;
      }
    }
  }
}

void SceneRaster::shadePixel(const glm::vec3& origin, size_t i) {
  if (shown_[i] == kRoomShown) {
    keptDepth_[i] = roomDepth_[i];
    keptUser_[i] = 0;
    keptColor_[i] = roomColor_[i];
    return;
  }
  const Capsule& capsule = capsules_[static_cast<size_t>(shown_[i])];
  const float t = nearestT_[i];
  const Hit hit{t, capsuleNormal(origin + directions_[i] * t, capsule.a, capsule.b), capsule.albedo,
                capsule.userId};
  const float depthMm = hit.t * rayScale_[i] * 1000.0f;
  const bool seen = depthMm <= kMaxDepthMm;
  keptDepth_[i] = seen ? static_cast<uint16_t>(std::lround(depthMm)) : 0;
  keptUser_[i] = seen ? hit.userId : 0;
  keptColor_[i] = seen ? shade(hit) : Color3{};
}

void SceneRaster::copyKept(DepthFrame* depth, UserFrame* user, ColorFrame* color) const {
  if (depth)
    std::copy(keptDepth_.begin(), keptDepth_.end(), depth->mutableData());
  if (user)
    std::copy(keptUser_.begin(), keptUser_.end(), user->mutableData());
  if (color)
    std::copy(keptColor_.begin(), keptColor_.end(), color->mutableData());
}

// The pixels a capsule can cover: its end points' pixels widened by its radius as seen at its
// nearest end. The whole image when part of it is at or behind the sensor.
SceneRaster::PixelRect SceneRaster::outline(const SensorGeometry& geometry, const glm::vec3& a,
                                            const glm::vec3& b, float radius) {
  const PixelRect whole{0, 0, geometry.cols(), geometry.rows()};
  const glm::vec3 pa = geometry.roomToSensor(a);
  const glm::vec3 pb = geometry.roomToSensor(b);
  const float nearest = std::min(pa.z, pb.z) - radius;
  if (nearest <= 0.05f)
    return whole;
  const glm::vec2 ia = geometry.project(pa);
  const glm::vec2 ib = geometry.project(pb);
  // Twice the radius: off the view's axis a sphere's outline stretches (by 1 / cos² of the
  // angle, at most about 1.6 in this camera's corners).
  const float grow = 2.0f * geometry.focalLength() * radius / nearest + 1.0f;
  auto clampTo = [](float v, int limit) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
  };
  PixelRect rect;
  rect.left = clampTo(std::floor(std::min(ia.x, ib.x) - grow), whole.right);
  rect.right = clampTo(std::ceil(std::max(ia.x, ib.x) + grow), whole.right);
  rect.top = clampTo(std::floor(std::min(ia.y, ib.y) - grow), whole.bottom);
  rect.bottom = clampTo(std::ceil(std::max(ia.y, ib.y) + grow), whole.bottom);
  return rect;
}

}  // namespace orbek::bt
