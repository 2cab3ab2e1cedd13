# The web build of an executable: a folder of static files (NAME.html, .js, .wasm, .data) that a browser opens.
# The game's assets and fonts are packed into NAME.data, at the paths the game reads them from.
set(SANDSCAN_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

function(sandscan_web_executable target)
  set(web "${PROJECT_SOURCE_DIR}/engine/platform/web")
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set(packed "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  foreach(font IN LISTS SANDSCAN_WEB_FONTS)
    list(APPEND packed "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString -lidbfs.js -sMINIFY_HTML=0
    "--js-library=${web}/library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=sandscan_sdl_audio_needs
    "--shell-file=${web}/shell.html" "--pre-js=${web}/page.js" ${packed})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/shell.html" "${web}/page.js" "${web}/library.js")
endfunction()
