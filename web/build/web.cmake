# The web edition: engine, game and content built with emscripten into build/web/site/, a folder
# any static server can serve (web/serve.mjs is ours). Configured by scripts/build-web.sh.
set(CMAKE_EXECUTABLE_SUFFIX ".js")
# -O2 (the release default -O3 adds size and nothing measured here).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

# Header-only libraries come from the build machine's Debian packages; only their folders are
# put on the include path, never the machine's whole /usr/include.
set(HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
foreach(library nlohmann stb)
    if(NOT EXISTS ${HOST_HEADERS}/${library})
        file(MAKE_DIRECTORY ${HOST_HEADERS})
        file(CREATE_LINK /usr/include/${library} ${HOST_HEADERS}/${library} SYMBOLIC)
    endif()
endforeach()

file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER WEB_ENGINE_SOURCES EXCLUDE REGEX "src/platform/backends/desktop/")
file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
    src/core/*.cpp src/player/*.cpp src/world/*.cpp src/hud/*.cpp src/story/*.cpp
    src/puzzles/*.cpp src/audio/*.cpp src/frontend/*.cpp src/app/*.cpp)
list(FILTER WEB_GAME_SOURCES EXCLUDE REGEX "src/app/main\\.cpp$")
# The desktop's OpenAL mirror and sound decoding serve the browser's OpenAL unchanged.
set(WEB_SHARED_SOUND src/platform/backends/desktop/openal_audio.cpp
    src/platform/backends/desktop/sound_decoder.cpp)

add_executable(afterhours ${WEB_ENGINE_SOURCES} ${WEB_GAME_SOURCES} ${WEB_SHARED_SOUND})
target_include_directories(afterhours PRIVATE src)
target_include_directories(afterhours SYSTEM PRIVATE ${HOST_HEADERS} ${HOST_HEADERS}/stb)
# Coroutine resumption compiles to tail calls at higher optimisation levels. Exceptions are
# emscripten's JavaScript-based ones: this toolchain's native WebAssembly exceptions are not
# caught in today's Chromium.
set(WEB_COMPILE_OPTIONS -pthread -fexceptions -mtail-call -Wall -Wextra -Wno-missing-field-initializers
    -Wno-deprecated-experimental-coroutine)
target_compile_options(afterhours PRIVATE ${WEB_COMPILE_OPTIONS})

# The content folder without its pictures and sounds, which stay stand-ins holding only their
# headers until the page fetches them (web/build/package_content.py).
set(WEB_STAGE ${CMAKE_BINARY_DIR}/stage)
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
file(GLOB_RECURSE WEB_CONTENT_FILES CONFIGURE_DEPENDS content/*)
add_custom_command(OUTPUT ${WEB_STAGE}/stamp
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/build/package_content.py
            --content ${CMAKE_SOURCE_DIR}/content --stage ${WEB_STAGE}/content
            --site ${WEB_SITE}/content --previews ${WEB_SITE}/previews
            --list ${WEB_SITE}/content-files.json
    COMMAND ${CMAKE_COMMAND} -E touch ${WEB_STAGE}/stamp
    DEPENDS ${WEB_CONTENT_FILES} ${CMAKE_SOURCE_DIR}/web/build/package_content.py
    COMMENT "Staging the content for the web")
add_custom_target(web_content DEPENDS ${WEB_STAGE}/stamp)
add_dependencies(afterhours web_content)

# The interface font, cut down to the characters the game can show (web/build/subset_font.py):
# the game finds it where the desktop's is.
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(WEB_SMALL_FONT ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
file(GLOB_RECURSE WEB_TEXT_FILES CONFIGURE_DEPENDS content/*.json content/*.txt)
add_custom_command(OUTPUT ${WEB_SMALL_FONT}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/build/subset_font.py --font ${WEB_FONT}
            --content ${CMAKE_SOURCE_DIR}/content --output ${WEB_SMALL_FONT}
    DEPENDS ${WEB_FONT} ${WEB_TEXT_FILES} ${CMAKE_SOURCE_DIR}/web/build/subset_font.py
    COMMENT "Cutting the interface font down for the web")
add_custom_target(web_font DEPENDS ${WEB_SMALL_FONT})
add_dependencies(afterhours web_font)
# The pool holds the two picture decoders' workers, which load beside the game's own start:
# main waits for none of them. A thread handed to a worker still loading starts once the page's
# thread is next free, and the page's thread never waits for a thread (a scripted run reads its
# scenes itself; the first frame's previews are decoded on the page's thread). The web backend
# loads more workers once the first room is up.
target_link_options(afterhours PRIVATE
    -pthread -fexceptions -mtail-call
    -sPTHREAD_POOL_SIZE=2 -sPTHREAD_POOL_DELAY_LOAD=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sMAXIMUM_MEMORY=2147483648
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    -sENVIRONMENT=web,worker -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_afterhours_back','_afterhours_state','_afterhours_locate','_afterhours_touch_targets','_afterhours_begin','_free','_malloc']"
    -lopenal -lidbfs.js
    "SHELL:--preload-file ${WEB_STAGE}/content@/content"
    "SHELL:--preload-file ${WEB_SMALL_FONT}@${WEB_FONT}")
# The bundle is made when the game is linked: a new stage or font links it again.
set_target_properties(afterhours PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE}
    LINK_DEPENDS "${WEB_STAGE}/stamp;${WEB_SMALL_FONT}")

# The page, its manifest, service worker and icon next to the build.
# (copied whenever one of them changes, not only when the game is linked again).
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS web/page/*)
add_custom_command(OUTPUT ${WEB_STAGE}/page-stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_FILES} ${WEB_SITE}/
    COMMAND ${CMAKE_COMMAND} -E touch ${WEB_STAGE}/page-stamp
    DEPENDS ${WEB_PAGE_FILES} ${WEB_STAGE}/stamp
    COMMENT "Copying the page into ${WEB_SITE}")
add_custom_target(web_page ALL DEPENDS ${WEB_STAGE}/page-stamp)

# clang 14's WebAssembly optimiser miscompiles the box test of the colliders (a ray straight at a
# door missed it: no tap in a room reached anything); unoptimised, it is right.
set_source_files_properties(src/platform/physics/collider.cpp PROPERTIES COMPILE_OPTIONS "-O0")
