#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/bodytracking/ColorFrame.h"
#include "platform/bodytracking/DepthFrame.h"
#include "platform/bodytracking/SensorGeometry.h"
#include "platform/bodytracking/SimulatedPerson.h"
#include "platform/bodytracking/UserFrame.h"

namespace orbek::bt {

// Renders what the simulated sensor sees by casting one ray per pixel: a room (floor with
// tiles, back and side walls) and the people in it, each body a set of capsules along its
// bones with a sphere for the head. One pass fills the depth, user and colour images (any of
// them may be left out). The room never changes while the sensor stays put, so its depth and
// colour are cast once per sensor pose and kept. The pictures of the last frame are kept too:
// people mostly hold still but for an arm or a lean, so a frame casts again from the room only
// the pixels where a capsule that moved showed itself, casts the capsules that moved over the
// rest, and copies the pictures. Each pixel shows the nearest surface, the first capsule in body
// order on a tie, however much of the picture was cast again. Keeps its per-pixel buffers, so
// that a stream of frames of one size allocates nothing after the first.
class SceneRaster {
 public:
  static constexpr float kNoHit = std::numeric_limits<float>::infinity();
  // The nearest surface a pixel's ray has met so far.
  struct Hit {
    float t = kNoHit;
    glm::vec3 normal{0.0f};
    Color3 albedo;
    uint16_t userId = 0;
  };

  struct Person {
    const SimulatedPerson::Body* body = nullptr;
    // The user id painted into the user image; 0 for someone the tracker does not follow.
    uint16_t userId = 0;
    float height = SimulatedPerson::kDefaultHeight;
    Color3 shirt;
  };

  // Room size, metres (room frame of SensorGeometry).
  static constexpr float kBackWallZ = 4.5f;
  static constexpr float kSideWallX = 2.6f;
  // Readings beyond this depth are 0 (no reading), millimetres.
  static constexpr float kMaxDepthMm = 8000.0f;

  // Each frame given is resized to the geometry's image and filled.
  void render(const SensorGeometry& geometry, std::span<const Person> people, uint64_t timestamp,
              DepthFrame* depth, UserFrame* user, ColorFrame* color);

 private:
  struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };

  // What the room's images depend on.
  struct Pose {
    float height = 0.0f;
    float pitch = 0.0f;
    int cols = 0;
    int rows = 0;
    float horizontalFov = 0.0f;
    bool operator==(const Pose&) const = default;
  };
  // One capsule of a body as a frame casts it, and the pixels its outline covers.
  struct Capsule {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
    Color3 albedo;
    uint16_t userId = 0;
    PixelRect rect;
    // Casts the same pixels the same (the outline follows from the rest).
    bool castsAs(const Capsule& other) const {
      return a == other.a && b == other.b && radius == other.radius && albedo == other.albedo &&
             userId == other.userId;
    }
  };
  // Which surface a pixel shows: the room, or the capsule of that index.
  static constexpr int32_t kRoomShown = -1;

  // Casts the room again when the sensor's pose differs from the kept one; true when it did.
  bool keepRoom(const SensorGeometry& geometry);
  void castRoom(const SensorGeometry& geometry);
  // This frame's capsules, every person's in order.
  void listCapsules(const SensorGeometry& geometry, std::span<const Person> people);
  // Brings the kept frame up to this frame's capsules, casting only what they change.
  void castChanges(const SensorGeometry& geometry);
  // Marks the pixels of `rect` that show the kept frame's capsule of that index.
  void markShownBy(int32_t index, const PixelRect& rect);
  void markRect(const PixelRect& rect);
  // Widens the marked area to take in `rect`.
  void markArea(const PixelRect& rect);
  // Casts the pixels marked kCastAgain again, from the room through every capsule over them.
  template <class Visit>
  void forEachInMarkedArea(const SensorGeometry& geometry, Visit visit);
  void castMarked(const SensorGeometry& geometry);
  // The kept images at every marked pixel; the marks are cleared.
  void shadeMarked(const SensorGeometry& geometry);
  void castCapsule(const glm::vec3& origin, int32_t index);
  // Casts a capsule over its whole outline onto what the pixels show already.
  void castOver(const glm::vec3& origin, int32_t index);
  // The kept images at a pixel from the surface it shows.
  void shadePixel(const glm::vec3& origin, size_t i);
  void copyKept(DepthFrame* depth, UserFrame* user, ColorFrame* color) const;
  static PixelRect outline(const SensorGeometry& geometry, const glm::vec3& a, const glm::vec3& b,
                           float radius);

  // The pose the kept room was cast for; none before the first frame.
  std::optional<Pose> roomPose_;
  // Per pixel: the ray's unit direction in the room, and its depth per unit of length.
  std::vector<glm::vec3> directions_;
  std::vector<float> rayScale_;
  // Per pixel, the room alone: distance along the ray, depth reading and shaded colour.
  std::vector<float> roomT_;
  std::vector<uint16_t> roomDepth_;
  std::vector<Color3> roomColor_;
  // The capsules of the kept frame and of this one.
  std::vector<Capsule> keptCapsules_;
  std::vector<Capsule> capsules_;
  // This frame's capsules that differ from the kept frame's, by index.
  std::vector<int32_t> changed_;
  // Per pixel, the kept frame: distance to the nearest surface, the surface shown, and the
  // depth, user and colour images.
  std::vector<float> nearestT_;
  std::vector<int32_t> shown_;
  std::vector<uint16_t> keptDepth_;
  std::vector<uint16_t> keptUser_;
  std::vector<Color3> keptColor_;
  // The pixels this frame changes, marked per pixel, and the rectangle around them.
  static constexpr uint8_t kUnmarked = 0;
  static constexpr uint8_t kCastAgain = 1;  // from the room through every capsule
  static constexpr uint8_t kTakenOver = 2;  // by a capsule that moved, from what showed
  std::vector<uint8_t> marked_;
  PixelRect markedArea_;
};

}  // namespace orbek::bt
