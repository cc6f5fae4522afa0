/*
 * Ties four component classes to the type names that scene data uses for them, and hands
 * ControlsHint's reset to ClassState so that its shared hint text can return to the default.
 */
#include "sandbox/SandboxComponents.h"

#include "platform/core/ClassState.h"
#include "platform/scene/ComponentRegistry.h"
#include "sandbox/ControlsHint.h"
#include "sandbox/SandboxStreet.h"
#include "sandbox/ShowWhenTextured.h"
#include "sandbox/Spinner.h"

namespace orbek {

void registerSandboxComponents() {
  ComponentRegistry::add<SandboxStreet>("SandboxStreet");
  ComponentRegistry::add<ControlsHint>("ControlsHint");
  ComponentRegistry::add<Spinner>("Spinner");
  ComponentRegistry::add<ShowWhenTextured>("ShowWhenTextured");
}

void registerSandboxClassState() {
  ClassState::add(&ControlsHint::resetClassState);
}

}  // namespace orbek
