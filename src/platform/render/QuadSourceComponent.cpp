#include "platform/render/QuadSourceComponent.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace orbek {

QuadSourceComponent::~QuadSourceComponent() {
  // Freed without its disable hook (its engine going away): must not stay listed.
  if (registeredWith_)
    registeredWith_->removeQuadSource(*this);
}

void QuadSourceComponent::onEnable() {
  registeredWith_ = &engine().system<RenderSystem>();
  registeredWith_->addQuadSource(*this);
}

void QuadSourceComponent::onDisable() {
  if (registeredWith_)
    registeredWith_->removeQuadSource(*this);
  registeredWith_ = nullptr;
}

}  // namespace orbek
