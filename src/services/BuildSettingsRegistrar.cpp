/*
 * Runs the settings asset's own set-up when the component is created.
 */
#include "services/BuildSettingsRegistrar.h"

#include "settings/ORBEKSittings.h"

namespace orbek {

void BuildSettingsRegistrar::onCreate() {
  TS->Inicializate();
}

}  // namespace orbek
