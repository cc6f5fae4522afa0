# Precompiled headers, shared across targets so each is compiled once per build:
#   orbek_pch       the standard library and glm parts that nearly every file includes
#   orbek_test_pch  the same and gtest, for the test programs
# Heavier libraries that only some files use (nlohmann/json, spdlog, Bullet, SDL) stay out:
# loading a precompiled header costs time in every file, and those costs more files than it
# saves. Turn off with -DORBEK_PCH=OFF (e.g. to check that every file includes what it uses).
option(ORBEK_PCH "Precompile the widely included library headers" ON)

set(ORBEK_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
  <sstream> <string> <string_view> <unordered_map> <utility> <vector>
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/geometric.hpp>
  <glm/gtc/quaternion.hpp>)

# A provider compiles the header once from an empty source. Its compile definitions must be a
# subset of every user's (GCC rejects a precompiled header built with a macro the user lacks),
# so it carries only what every target of the game has: glm's initialising constructors.
function(orbek_pch_provider name)
  if(NOT ORBEK_PCH)
    return()
  endif()
  cmake_parse_arguments(P "" "" "HEADERS;LIBS" ${ARGN})
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// Precompiled headers only.\n")
  add_library(${name} STATIC ${src})
  target_link_libraries(${name} PRIVATE ${P_LIBS} orbek_warnings)
  target_compile_definitions(${name} PRIVATE GLM_FORCE_CTOR_INIT)
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

# Makes `target` use the precompiled header of `provider` (orbek_pch or orbek_test_pch).
function(orbek_use_pch target provider)
  if(ORBEK_PCH AND TARGET ${provider})
    target_precompile_headers(${target} REUSE_FROM ${provider})
  endif()
endfunction()
