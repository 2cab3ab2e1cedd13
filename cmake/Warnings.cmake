# Every target of the project compiles with warnings as errors; sanitizers are opt-in.
add_library(sandscan_options INTERFACE)
target_compile_options(sandscan_options INTERFACE -Wall -Wextra -Wpedantic -Werror)
# Shadowed locals: GCC's spelling, and Clang's nearest one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(sandscan_options INTERFACE -Wshadow=local)
else()
  target_compile_options(sandscan_options INTERFACE -Wshadow-uncaptured-local)
endif()
# Exceptions report bad assets and scripts; emscripten leaves them off unless asked. Its standard library (libc++
# 13) gets the few C++20 parts it lacks from engine/platform/web/compat.
if(EMSCRIPTEN)
  set(compat "${PROJECT_SOURCE_DIR}/engine/platform/web/compat")
  target_compile_options(sandscan_options INTERFACE -fexceptions -fcoroutines-ts -Wno-deprecated-experimental-coroutine
                         "SHELL:-isystem ${compat}/include" "SHELL:-include ${compat}/Cxx20.h")
  target_link_options(sandscan_options INTERFACE -fexceptions)
endif()
# GCC 12 reports false -Wrestrict overlaps inside std::string at -O2 and above (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(sandscan_options INTERFACE -Wno-restrict)
endif()
target_include_directories(sandscan_options INTERFACE ${PROJECT_SOURCE_DIR})
if(SANDSCAN_SANITIZE)
  target_compile_options(sandscan_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(sandscan_options INTERFACE -fsanitize=address,undefined)
endif()

