/*
 * Runs Inicializate on TS as soon as the component is created, so TS must already be assigned by
 * then.
 */
#include "services/BuildSettingsRegistrar.h"

#include "platform/scene/TypeBuilder.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

void BuildSettingsRegistrar::onCreate() {
  TS->Inicializate();
}

void BuildSettingsRegistrar::reflect(TypeBuilder<BuildSettingsRegistrar>& t) {
  t.field("TS", &BuildSettingsRegistrar::TS).required();
}

}  // namespace orbek
