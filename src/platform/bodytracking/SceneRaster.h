#pragma once

#include <cstdint>
#include <limits>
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
// them may be left out). Keeps its per-pixel buffers, so that a stream of frames of one size
// allocates nothing after the first.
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

  void castRoom(const SensorGeometry& geometry);
  void castPerson(const SensorGeometry& geometry, const Person& person);
  static PixelRect outline(const SensorGeometry& geometry, const glm::vec3& a, const glm::vec3& b,
                           float radius);

  std::vector<Hit> hits_;
  // Per pixel: the ray's unit direction in the room, and its depth per unit of length.
  std::vector<glm::vec3> directions_;
  std::vector<float> rayScale_;
};

}  // namespace orbek::bt
