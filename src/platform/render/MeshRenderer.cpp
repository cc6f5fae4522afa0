/*
 * Ties a mesh and a material to the render system's list while the component is enabled. The
 * pointer taken on enabling is what both disabling and destruction use to leave that list.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Material.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

MeshRenderer::MeshRenderer() = default;

MeshRenderer::MeshRenderer(PrimitiveType primitive, std::shared_ptr<Material> material)
    : mesh_(Mesh::primitive(primitive)), material_(std::move(material)) {}

MeshRenderer::~MeshRenderer() {
  // A renderer freed without its disable hook (its engine going away) must not stay listed.
  if (registeredWith_)
    registeredWith_->removeRenderer(*this);
}

void MeshRenderer::setPrimitive(PrimitiveType primitive) {
  mesh_ = Mesh::primitive(primitive);
}

Material& MeshRenderer::ownMaterial() {
  if (!material_)
    material_ = std::make_shared<Material>();
  else if (material_->sharedLook())
    material_ = std::make_shared<Material>(*material_);
  return *material_;
}

void MeshRenderer::onEnable() {
  registeredWith_ = &engine().system<RenderSystem>();
  registeredWith_->addRenderer(*this);
}

void MeshRenderer::onDisable() {
  if (registeredWith_)
    registeredWith_->removeRenderer(*this);
  // Cleared so that the destructor does not remove this renderer a second time.
  registeredWith_ = nullptr;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh_);
  t.field("material", &MeshRenderer::material_);
  t.field("layers", &MeshRenderer::layers_);
}

}  // namespace orbek
