# Every target of the project compiles with warnings as errors; sanitizers are opt-in.
add_library(sandscan_options INTERFACE)
target_compile_options(sandscan_options INTERFACE -Wall -Wextra -Wpedantic -Werror)
# Clang has no counterpart of GCC's shadowing check limited to locals.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(sandscan_options INTERFACE -Wshadow=local)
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

