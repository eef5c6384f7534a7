# The browser build's libraries, built by scripts/web-deps into prefixes outside the build tree and
# passed in as RINGSIDE_WEB_DEPS (;-separated). Each becomes the imported target the native build
# finds through find_package or pkg-config, so the rest of the build is the same for both.
set(RINGSIDE_WEB_DEPS "" CACHE STRING "Prefixes of the browser build's libraries (from scripts/web-deps)")

function(ringside_web_prefix name out)
    foreach(prefix IN LISTS RINGSIDE_WEB_DEPS)
        get_filename_component(base ${prefix} NAME)
        if(base MATCHES "^${name}-[0-9]")
            set(${out} ${prefix} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "The browser build needs ${name}: run scripts/web, which builds it with scripts/web-deps")
endfunction()

function(ringside_web_target target prefix)
    cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set(includes ${prefix}/include) # and the given subfolders of it
    foreach(dir IN LISTS ARG_INCLUDES)
        list(APPEND includes ${prefix}/include/${dir})
    endforeach()
    set(libs)
    foreach(lib IN LISTS ARG_LIBS)
        list(APPEND libs ${prefix}/lib/lib${lib}.a)
    endforeach()
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                               INTERFACE_LINK_LIBRARIES "${libs}"
                                               INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

ringside_web_prefix(headers HEADERS)
ringside_web_prefix(sdl2 SDL2)
ringside_web_prefix(sdl2-mixer MIXER)
ringside_web_prefix(bullet BULLET)
ringside_web_prefix(sodium SODIUM)
ringside_web_prefix(imgui IMGUI)
ringside_web_prefix(stb STB)

foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
    ringside_web_target(${target} ${HEADERS})
endforeach()
ringside_web_target(fmt::fmt ${HEADERS} DEFINES FMT_HEADER_ONLY)
ringside_web_target(SDL2::SDL2 ${SDL2} INCLUDES SDL2 LIBS SDL2)
ringside_web_target(SDL2_mixer::SDL2_mixer ${MIXER} INCLUDES SDL2 LIBS SDL2_mixer)
ringside_web_target(PkgConfig::BULLET ${BULLET} INCLUDES bullet
                    LIBS BulletSoftBody BulletDynamics BulletCollision LinearMath)
ringside_web_target(PkgConfig::SODIUM ${SODIUM} LIBS sodium)
ringside_web_target(PkgConfig::IMGUI ${IMGUI} LIBS imgui DEFINES IMGUI_IMPL_OPENGL_ES3)
ringside_web_target(PkgConfig::STB ${STB} LIBS stb)
# WebGL comes with the link flags; the game runs on one thread.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(IMGUI_FOUND ON)
set(STB_FOUND ON)

# The data readers catch the JSON library's exceptions. emscripten's JavaScript-based catching is used,
# not WebAssembly's own: the page loop leaves main through a JavaScript exception, which WebAssembly's
# catch-all landing pads would take for the game's and run the destructors of everything main holds.
add_compile_options(-fexceptions)
# The coroutines come from the library's Coroutines TS header (see Portability.h), which clang 14 warns of.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
