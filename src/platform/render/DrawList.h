#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace orbek {

class Material;
class Mesh;
class MeshRenderer;

// What the GPU reads for one drawn renderer: its place and its material's "_Color".
struct MeshInstance {
  glm::mat4 world{1.0f};
  glm::vec4 color{1.0f};
};

// Renderers that share a mesh and whose materials draw alike (Material::drawsAlike): one
// instanced draw call. `material` is the first one's; each instance brings its own colour.
struct InstanceGroup {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  uint32_t firstInstance = 0;  // index into DrawList::instances()
  uint32_t instanceCount = 0;
};

// The opaque meshes one camera draws, grouped for instancing: built once per camera and
// shared by both eyes of the stereo view. Buffers are reused from camera to camera.
class DrawList {
 public:
  // Takes the active, enabled renderers on the camera's layers whose bounds meet the view
  // volume of viewProjection (widened by `margin` world units, so that both eyes of a
  // stereo pair are covered by the centre view), grouped by mesh then by materials that
  // draw alike.
  void build(const std::vector<MeshRenderer*>& renderers, uint32_t cullingMask,
             const glm::mat4& viewProjection, float margin);

  const std::vector<InstanceGroup>& groups() const { return groups_; }
  // Places and colours, group after group.
  const std::vector<MeshInstance>& instances() const { return instances_; }
  // Rises on each build, so a back end uploads the instances once per build.
  uint64_t generation() const { return generation_; }

 private:
  struct Item {
    uint64_t meshId;
    uint64_t drawKey;
    uint64_t materialId;
    uint32_t order;
    const Mesh* mesh;
    const Material* material;
    glm::mat4 world;
  };
  static bool joins(const InstanceGroup& group, const Item& item);

  std::vector<Item> items_;
  std::vector<InstanceGroup> groups_;
  std::vector<MeshInstance> instances_;
  uint64_t generation_ = 0;
};

}  // namespace orbek
