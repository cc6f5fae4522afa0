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
// colour are cast once per sensor pose and kept; each frame starts from them and casts only
// the people, over the pixels their bones can cover. Keeps its per-pixel buffers, so that a
// stream of frames of one size allocates nothing after the first.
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
  // The images a frame fills (nullptr: left out).
  struct Targets {
    DepthFrame* depth;
    UserFrame* user;
    ColorFrame* color;
  };

  // Casts the room again when the sensor's pose differs from the kept one.
  void keepRoom(const SensorGeometry& geometry);
  void castRoom(const SensorGeometry& geometry);
  void startFromRoom(const Targets& targets);
  void castPerson(const SensorGeometry& geometry, const Person& person, const Targets& targets);
  // Writes a pixel whose nearest surface is now `hit`.
  void writePixel(size_t i, const Hit& hit, const Targets& targets) const;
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
  // Per pixel, this frame: distance to the nearest surface met so far.
  std::vector<float> nearestT_;
};

}  // namespace orbek::bt
