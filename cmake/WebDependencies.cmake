# The web build's libraries: built with emscripten by scripts/web-deps.sh into SANDSCAN_WEB_PREFIX, under the
# same target names as the desktop's Debian packages. WebGL 2 comes with emscripten and stands in for epoxy.
set(SANDSCAN_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web/third-party/prefix" CACHE PATH
    "Where scripts/web-deps.sh installed the web build's libraries")
if(NOT EXISTS "${SANDSCAN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${SANDSCAN_WEB_PREFIX}: run scripts/web-deps.sh first (scripts/build-web.sh does)")
endif()

function(sandscan_web_library name)
  cmake_parse_arguments(LIB "" "" "LIBS;COMPILE" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${SANDSCAN_WEB_PREFIX}/include")
  foreach(lib IN LISTS LIB_LIBS)
    target_link_libraries(${name} INTERFACE "${SANDSCAN_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  if(LIB_COMPILE)
    target_compile_options(${name} INTERFACE ${LIB_COMPILE})
  endif()
endfunction()

sandscan_web_library(SQLite::SQLite3 LIBS sqlite3)
sandscan_web_library(nlohmann_json::nlohmann_json)
sandscan_web_library(glm::glm)
sandscan_web_library(box2d::box2d LIBS box2d)
sandscan_web_library(recastnavigation LIBS DetourCrowd Detour Recast COMPILE "-isystem${SANDSCAN_WEB_PREFIX}/include/recastnavigation")
sandscan_web_library(PkgConfig::SDL2 LIBS SDL2 COMPILE "-isystem${SANDSCAN_WEB_PREFIX}/include/SDL2")
sandscan_web_library(PkgConfig::EPOXY)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/engine/platform/web/gl")
