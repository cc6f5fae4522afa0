#pragma once

#include <filesystem>
#include <string_view>

namespace orbek::fuzz {

// Silences the log for the whole run unless ORBEK_FUZZ_LOG is set (to see why inputs were
// refused).
void quietLogUnlessAsked();

// A scratch folder of this process under the system's temporary folder, made on first use and
// emptied at exit; bodies that go through real files write their inputs there.
const std::filesystem::path& scratchFolder();

// Replaces `file` with exactly `bytes`.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace orbek::fuzz
