// libFuzzer entry of the scene loader (built with ORBEK_BUILD_FUZZ under clang).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SceneLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orbek::fuzz::runSceneLoader(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
