/*
 * Turns a camera's renderers into groups for instanced drawing. build() drops renderers by layer
 * and by a bounding sphere test, sorts the rest so that equal meshes and materials that draw alike
 * lie side by side, then walks them once to fill groups_ and instances_ in step. The groups hold
 * raw mesh and material pointers, so those objects must outlive the use of the list.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace orbek {
namespace {

// The six planes of the view volume (inward normals, xyz, and offset w), from the rows of
// the view-projection matrix.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
  // glm stores columns first, so a row takes one element from each column.
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  std::array<glm::vec4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                  row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  // Unit normals make the plane equation a distance in world units, which sphereOutside compares
  // with a radius.
  for (glm::vec4& p : planes)
    p /= glm::length(glm::vec3(p));
  return planes;
}

// Errs towards keeping: a sphere beyond a frustum corner may be outside no single plane and still
// pass.
bool sphereOutside(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
      return true;
  return false;
}

// One static object, so renderers without a material share an id and the pointers kept in the list
// stay valid.
const Material& plainWhite() {
  static const Material material(Color::white(), "Default");
  return material;
}

}  // namespace

// Equal draw keys are only equal hashes, so the materials themselves are compared before they
// share a draw call.
bool DrawList::joins(const InstanceGroup& group, const Item& item) {
  return group.mesh == item.mesh &&
         (group.material == item.material || group.material->drawsAlike(*item.material));
}

void DrawList::build(const std::vector<MeshRenderer*>& renderers, uint32_t cullingMask,
                     const glm::mat4& viewProjection, float margin) {
  ++generation_;
  items_.clear();
  const auto planes = frustumPlanes(viewProjection);
  for (const MeshRenderer* renderer : renderers) {
    const Mesh* mesh = renderer->mesh().get();
    if (!mesh || (renderer->layers() & cullingMask) == 0)
      continue;
    const glm::mat4 world = renderer->node().localToWorld();
    const glm::vec3 localCentre = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    // The longest axis keeps the sphere around the mesh under uneven scale: a 2 x 2 x 2 box scaled
    // by (1, 3, 1) gets radius 1.73 x 3 = 5.2.
    const float scale =
        std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                  glm::length(glm::vec3(world[2]))});
    const float radius = glm::length(mesh->boundsMax() - mesh->boundsMin()) * 0.5f * scale;
    if (sphereOutside(planes, glm::vec3(world * glm::vec4(localCentre, 1.0f)), radius + margin))
      continue;
    const Material* material = renderer->material() ? renderer->material().get() : &plainWhite();
    items_.push_back({mesh->id(), material->drawKey(), material->id(),
                      static_cast<uint32_t>(items_.size()), mesh, material, world});
  }
  // Ties keep the renderers' order; the index stands in for a stable sort, which would
  // take a buffer from the heap each frame.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.meshId != b.meshId)
      return a.meshId < b.meshId;
    if (a.drawKey != b.drawKey)
      return a.drawKey < b.drawKey;
    return a.materialId != b.materialId ? a.materialId < b.materialId : a.order < b.order;
  });
  groups_.clear();
  instances_.clear();
  for (const Item& item : items_) {
    // A red and a blue material that differ only in "_Color" land in one group here, with
    // instanceCount 2.
    if (groups_.empty() || !joins(groups_.back(), item))
      groups_.push_back({item.mesh, item.material, static_cast<uint32_t>(instances_.size()), 0});
    const Color color = item.material->color();
    instances_.push_back({item.world, glm::vec4(color.r, color.g, color.b, color.a)});
    ++groups_.back().instanceCount;
  }
}

}  // namespace orbek
