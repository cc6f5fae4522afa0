#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/GpuResource.h"

namespace orbek {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

// The procedural shapes, in the sizes game engines use for their primitives: a 1-unit cube,
// a 10 x 10 plane facing up, a cylinder and a capsule of radius 0.5 and height 2 along y,
// a sphere of radius 0.5; all centred on the origin.
enum class PrimitiveType : uint8_t { Box, Plane, Cylinder, Sphere, Capsule };

// Triangle geometry with normals and texture coordinates. Faces are wound so that
// cross(v1 - v0, v2 - v0) points out of the surface (clockwise seen from outside in our
// left-handed space); the renderer culls the other side.
class Mesh {
 public:
  Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  static std::unique_ptr<Mesh> box(const glm::vec3& size = {1.0f, 1.0f, 1.0f});
  static std::unique_ptr<Mesh> plane(const glm::vec2& size = {10.0f, 10.0f});
  static std::unique_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f,
                                        int segments = 24);
  static std::unique_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::unique_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                       int rings = 8);
  // The shared mesh of a primitive in its standard size (made on first use, lives for the
  // whole process). Repeated primitives share it, which lets the renderer instance them.
  static std::shared_ptr<const Mesh> primitive(PrimitiveType type);

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  const glm::vec3& boundsMin() const { return boundsMin_; }
  const glm::vec3& boundsMax() const { return boundsMax_; }
  uint64_t id() const { return id_; }

  // The graphics back end's copy (internal to the renderer).
  GpuResource* gpu() const { return gpu_.get(); }
  void setGpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
  uint64_t id_;
  mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace orbek
