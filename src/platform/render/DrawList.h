#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

namespace orbek {

class Material;
class Mesh;
class MeshRenderer;

// Renderers that share a mesh and a material: one instanced draw call.
struct InstanceGroup {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  uint32_t firstInstance = 0;  // index into DrawList::matrices()
  uint32_t instanceCount = 0;
};

// The opaque meshes one camera draws, grouped for instancing: built once per camera and
// shared by both eyes of the stereo view. Buffers are reused from camera to camera.
class DrawList {
 public:
  // Takes the active, enabled renderers on the camera's layers whose bounds meet the view
  // volume of viewProjection (widened by `margin` world units, so that both eyes of a
  // stereo pair are covered by the centre view), grouped by mesh then material.
  void build(const std::vector<MeshRenderer*>& renderers, uint32_t cullingMask,
             const glm::mat4& viewProjection, float margin);

  const std::vector<InstanceGroup>& groups() const { return groups_; }
  // World matrices, group after group.
  const std::vector<glm::mat4>& matrices() const { return matrices_; }
  // Rises on each build, so a back end uploads the matrices once per build.
  uint64_t generation() const { return generation_; }

 private:
  struct Item {
    uint64_t meshId;
    uint64_t materialId;
    uint32_t order;
    const Mesh* mesh;
    const Material* material;
    glm::mat4 world;
  };
  std::vector<Item> items_;
  std::vector<InstanceGroup> groups_;
  std::vector<glm::mat4> matrices_;
  uint64_t generation_ = 0;
};

}  // namespace orbek
