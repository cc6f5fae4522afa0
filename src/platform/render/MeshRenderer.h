#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Material;
class RenderSystem;

// Draws a mesh with a material at its object's world placement, while the component is
// enabled and its object active. Renderers sharing one mesh and one material are drawn
// together as one instanced draw call per view, so give repeated objects (a street's
// buildings) the same Mesh and the same Material object.
class MeshRenderer : public Component {
 public:
  MeshRenderer();
  MeshRenderer(PrimitiveType primitive, std::shared_ptr<Material> material);
  ~MeshRenderer() override;

  const char* typeName() const override { return "MeshRenderer"; }
  static void reflect(TypeBuilder<MeshRenderer>& t);

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  void setPrimitive(PrimitiveType primitive);

  // The material drawn; with none, a plain white one. Read-only: scene data's materials are
  // shared by every renderer of the same look, change this renderer's through ownMaterial().
  std::shared_ptr<const Material> material() const { return material_; }
  // A material given in code is used as given: renderers handed the same one change together.
  void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  // This renderer's material, to change: a look shared through scene data is copied first
  // (once), so the change shows on this renderer alone; with none, a plain white one is made.
  Material& ownMaterial();

  // Bit mask matched against Camera::cullingMask.
  uint32_t layers() const { return layers_; }
  void setLayers(uint32_t layers) { layers_ = layers; }

  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<Material> material_;
  uint32_t layers_ = 1;
  RenderSystem* registeredWith_ = nullptr;
};

}  // namespace orbek
