#pragma once

namespace orbek::testing {

// Lists, for ClassState::resetAll(), the class-wide state of everything the test program links.
// Each program has its own (made by orbek_test_suite from its CLASS_STATE list), so a test
// starts clean even when it never registers a component.
void registerClassStateForTests();

}  // namespace orbek::testing
