/*
 * Forwards both instantiate overloads to Templates with the stored name, so a template field can
 * make copies without its holder using the registry.
 */
#include "platform/scene/TemplateRef.h"

#include "platform/scene/Templates.h"

namespace orbek {

SceneObject& TemplateRef::instantiate(Engine& engine, Node* parent) const {
  return Templates::instantiate(engine, name, parent);
}

SceneObject& TemplateRef::instantiate(Engine& engine, const glm::vec3& position,
                                      const glm::quat& rotation, Node* parent) const {
  return Templates::instantiate(engine, name, position, rotation, parent);
}

}  // namespace orbek
