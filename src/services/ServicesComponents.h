#pragma once

namespace orbek {

// Makes the auxiliary services' components known to scene data.
void registerServicesComponents();

}  // namespace orbek
