# The browser build's page in build/web/page: emscripten links index.js, index.wasm and index.data
# (the assets and the interface's fonts, subset to what the game draws, at the paths the game reads
# them from) into build/web/linked; scripts/web-package.mjs makes the page from them (hashed names,
# index.html with its loader, icons, manifest, offline worker, precompressed copies).
ringside_sources(WEB_SOURCES platform/web)
target_sources(ringside_desktop PRIVATE ${WEB_SOURCES})

set(RINGSIDE_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(RINGSIDE_ICON_FONT /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
set(RINGSIDE_WEB_NODE_MODULES ${CMAKE_SOURCE_DIR}/scripts/web-tools/node_modules
    CACHE PATH "The browser build's npm tools (workbox-build), installed by scripts/web")
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)

set(FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(
    OUTPUT ${FONT_DIR}/DejaVuSans-Bold.ttf ${FONT_DIR}/MaterialIcons-Regular.ttf
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-fonts ${CMAKE_SOURCE_DIR}/assets ${RINGSIDE_FONT} ${RINGSIDE_ICON_FONT}
            ${FONT_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-fonts ${ASSET_FILES} ${RINGSIDE_FONT} ${RINGSIDE_ICON_FONT}
    COMMENT "Subsetting the interface fonts")
add_custom_target(ringside_web_fonts DEPENDS ${FONT_DIR}/DejaVuSans-Bold.ttf ${FONT_DIR}/MaterialIcons-Regular.ttf)
add_dependencies(ringside ringside_web_fonts)

# SDL's Web Audio output calls these from its JavaScript; a file keeps their $ away from the shell.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(ringside PROPERTIES OUTPUT_NAME index SUFFIX ".js"
                                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linked)
target_link_options(ringside PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -lidbfs.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json
    --pre-js ${WEB_DIR}/page.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${FONT_DIR}/DejaVuSans-Bold.ttf@${RINGSIDE_FONT}"
    "SHELL:--preload-file ${FONT_DIR}/MaterialIcons-Regular.ttf@${RINGSIDE_ICON_FONT}")
set_property(TARGET ringside APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/page.js ${ASSET_FILES}
                                                          ${FONT_DIR}/DejaVuSans-Bold.ttf
                                                          ${FONT_DIR}/MaterialIcons-Regular.ttf)

# Made at every build: a change of the page's own sources needs no new link.
add_custom_target(ringside_web_page ALL
    COMMAND node ${CMAKE_SOURCE_DIR}/scripts/web-package.mjs ${CMAKE_BINARY_DIR}/linked ${CMAKE_BINARY_DIR}/page
            ${WEB_DIR} ${CMAKE_SOURCE_DIR}/assets ${RINGSIDE_ICON_FONT} ${RINGSIDE_WEB_NODE_MODULES}
    DEPENDS ringside
    COMMENT "Making the page" VERBATIM)
