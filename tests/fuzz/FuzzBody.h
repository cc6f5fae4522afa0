#pragma once

#include <string_view>

namespace orbek::fuzz {

// The body of one fuzz target: what it does with one input. Each fuzz executable (the
// libFuzzer target and the corpus replay) links exactly one body.
extern const char* const kBodyName;
void runBody(std::string_view bytes);

// Stops the run when a body finds a broken promise (a crash without a sanitizer's help).
[[noreturn]] void fail(const char* what);

}  // namespace orbek::fuzz
