#include "platform/scene/TemplateRef.h"

#include "platform/scene/Templates.h"

namespace orbek {

SceneObject& TemplateRef::instantiate(Engine& engine, Node* parent) const {
  return Templates::instantiate(engine, name, parent);
}

}  // namespace orbek
