#pragma once

namespace orbek {

// Makes the auxiliary services' components known to scene data.
void registerServicesComponents();

// Lists the class-wide state of the services classes for ClassState::resetAll(). Calling it again
// adds nothing.
void registerServicesClassState();

}  // namespace orbek
