/*
 * Hands ClassState the reset functions of five scene classes, after the core module's registration
 * has run.
 */
#include "platform/scene/SceneClassState.h"

#include "platform/core/ClassState.h"
#include "platform/core/CoreClassState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Templates.h"

namespace orbek {

void registerSceneClassState() {
  registerCoreClassState();
  // Only the function's address is passed, so registering leaves the current state as it is.
  ClassState::add(&Node::resetClassState);
  ClassState::add(&EnumRegistry::resetClassState);
  ClassState::add(&ContentDirectory::resetClassState);
  ClassState::add(&Templates::resetClassState);
  ClassState::add(&ComponentRegistry::resetClassState);
}

}  // namespace orbek
