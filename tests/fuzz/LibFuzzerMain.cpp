// libFuzzer entry of one fuzz body (built with ORBEK_BUILD_FUZZ under clang).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orbek::fuzz::runBody(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
