# The browser build's page: index.html, index.js, index.wasm and index.data (the assets and the
# interface's text and icon fonts, at the paths the game reads them from) in build/web/page.
ringside_sources(WEB_SOURCES platform/web)
target_sources(ringside_desktop PRIVATE ${WEB_SOURCES})

set(RINGSIDE_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(RINGSIDE_ICON_FONT /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
# SDL's Web Audio output calls these from its JavaScript; a file keeps their $ away from the shell.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(ringside PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
target_link_options(ringside PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sMINIFY_HTML=0 # this version's HTML minifier fails on the shell
    -lidbfs.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json
    --shell-file ${WEB_DIR}/shell.html
    --pre-js ${WEB_DIR}/page.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${RINGSIDE_FONT}@${RINGSIDE_FONT}"
    "SHELL:--preload-file ${RINGSIDE_ICON_FONT}@${RINGSIDE_ICON_FONT}")
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET ringside APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/shell.html ${WEB_DIR}/page.js ${ASSET_FILES})
