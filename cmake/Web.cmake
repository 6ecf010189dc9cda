# The page (Emscripten): perch.js + perch.wasm + perch.data (the game's
# assets folder and the labels' font cut down to the glyphs the game draws), with the
# project's own page, web app manifest, icons and service worker, all in
# build/web/site. scripts/web builds and serves it.
set(PERCH_SITE ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${PERCH_SITE})

# The font: only the glyphs FontAtlas bakes (printable ASCII and × é ·),
# from 700 KB to a few tens.
set(PERCH_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(PERCH_WEB_DATA ${CMAKE_BINARY_DIR}/web-data)
set(PERCH_WEB_FONT ${PERCH_WEB_DATA}/fonts/PerchSans-Bold.ttf)
find_program(PERCH_PYFTSUBSET pyftsubset REQUIRED)
add_custom_command(OUTPUT ${PERCH_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PERCH_WEB_DATA}/fonts
  COMMAND ${PERCH_PYFTSUBSET} ${PERCH_FONT_SOURCE} --unicodes=U+0020-007E,U+00D7,U+00E9,U+00B7
          --layout-features= --no-hinting --desubroutinize --output-file=${PERCH_WEB_FONT}
  DEPENDS ${PERCH_FONT_SOURCE}
  COMMENT "Cutting the labels' font down to the game's glyphs")
add_custom_target(perch_web_font DEPENDS ${PERCH_WEB_FONT})
target_compile_definitions(perch_game PUBLIC PERCH_FONT_FILE="/fonts/PerchSans-Bold.ttf")

# The page's backends: WebGL through the one GL renderer, the browser's
# events and storage, and Emscripten's OpenAL (Web Audio) as the sound device.
file(GLOB_RECURSE WEB_BACKEND_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*/gl/*.cpp
     ${CMAKE_SOURCE_DIR}/engine/*/web/*.cpp ${CMAKE_SOURCE_DIR}/engine/*/openal/*.cpp)
add_library(perch_web_backend STATIC ${WEB_BACKEND_SRC})
target_link_libraries(perch_web_backend PUBLIC perch_engine)

# The app's parts the page shares with the desktop: the game host (the test
# hook's view of the game) and the control protocol.
add_library(perch_web_app STATIC ${CMAKE_SOURCE_DIR}/app/harness/GameHost.cpp
            ${CMAKE_SOURCE_DIR}/app/harness/FrameReport.cpp
            ${CMAKE_SOURCE_DIR}/app/harness/control/ControlSession.cpp ${CMAKE_SOURCE_DIR}/app/GameLoop.cpp
            ${CMAKE_SOURCE_DIR}/app/SoundDevice.cpp)
target_link_libraries(perch_web_app PUBLIC perch_game perch_web_backend)
target_compile_definitions(perch_web_app PUBLIC PERCH_HAS_OPENAL)
# The test hook's control session turns a bad request into an error reply by
# catching; the page catches exceptions there and nowhere else.
set(PERCH_WEB_CATCH
    "-sEXCEPTION_CATCHING_ALLOWED=[_ZN14ControlSession10HandleLineENSt3__217basic_string_viewIcNS0_11char_traitsIcEEEE]")
target_compile_options(perch_web_app PUBLIC ${PERCH_WEB_CATCH})
target_link_options(perch_web_app PUBLIC ${PERCH_WEB_CATCH})

file(GLOB_RECURSE PERCH_LEVEL_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(PERCH_PAGE_LINK
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lopenal
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PERCH_WEB_FONT}@/fonts/PerchSans-Bold.ttf")
set(PERCH_PAGE_EXPORTS _main,_perch_page_hidden,_perch_idle_work,_perch_remote_answered,_malloc,_free)

# The page's files (the game, its page, manifest, icons and service worker,
# and the brotli and gzip copies of the larger ones) in `site`: perch.js from
# `target`.
function(perch_page_site target site)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} OUTPUT_NAME perch
                        SUFFIX ".js")
  add_dependencies(${target} perch_web_font)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PERCH_LEVEL_FILES} ${PERCH_WEB_FONT})
  add_custom_command(OUTPUT ${site}/manifest.webmanifest
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
            ${site}/manifest.webmanifest
    DEPENDS ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest)
  # The install card's screenshots (web/screenshots.mjs takes them).
  set(shots ${site}/screenshots/narrow.png ${site}/screenshots/wide.png)
  add_custom_command(OUTPUT ${shots}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/screenshots
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/screenshots/narrow.png
            ${CMAKE_SOURCE_DIR}/web/screenshots/wide.png ${site}/screenshots
    DEPENDS ${CMAKE_SOURCE_DIR}/web/screenshots/narrow.png ${CMAKE_SOURCE_DIR}/web/screenshots/wide.png)
  set(icons ${site}/icons/icon-192.png ${site}/icons/icon-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/icons
    COMMAND node $<TARGET_FILE:perch_icons> ${site}/icons
    DEPENDS perch_icons
    COMMENT "Painting the home-screen icons")
  add_custom_target(${target}_site ALL
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DPAGE=${CMAKE_SOURCE_DIR}/web/index.html.in
            -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
    COMMAND node ${CMAKE_SOURCE_DIR}/web/compress.mjs ${site}
    DEPENDS ${target} ${site}/manifest.webmanifest ${icons} ${shots} ${CMAKE_SOURCE_DIR}/web/index.html.in
            ${CMAKE_SOURCE_DIR}/web/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
            ${CMAKE_SOURCE_DIR}/web/compress.mjs
    BYPRODUCTS ${site}/index.html ${site}/sw.js
    COMMENT "Writing the page, the service worker and the compressed copies")
endfunction()

# The page a player gets: no way into the game from the page's scripts.
add_executable(perch ${CMAKE_SOURCE_DIR}/app/WebApp.cpp)
target_link_libraries(perch PRIVATE perch_web_app)
target_link_options(perch PRIVATE ${PERCH_PAGE_LINK} -sEXPORTED_FUNCTIONS=${PERCH_PAGE_EXPORTS})

# The page of the browser tests and the benchmark (build/web/test-site): the
# same game with the test hook (window.perch: the control protocol's state,
# query, tap and frames, the frame times and the frame report).
add_executable(perch_test ${CMAKE_SOURCE_DIR}/app/WebApp.cpp)
target_link_libraries(perch_test PRIVATE perch_web_app)
target_compile_definitions(perch_test PRIVATE PERCH_TEST_HOOK)
target_link_options(perch_test PRIVATE ${PERCH_PAGE_LINK}
  -sEXPORTED_FUNCTIONS=${PERCH_PAGE_EXPORTS},_perch_control,_perch_frame_times,_perch_frame_report)

# The home-screen icons, painted by the game's own art: a small program of
# the web build run under node at build time.
add_executable(perch_icons ${CMAKE_SOURCE_DIR}/tools/web_icons.cpp)
target_link_libraries(perch_icons PRIVATE perch_game)
# One file: this Emscripten's loader cannot fetch a .wasm beside it under a node with fetch.
target_link_options(perch_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
                    -sINITIAL_MEMORY=64MB)

perch_page_site(perch ${PERCH_SITE})
perch_page_site(perch_test ${CMAKE_BINARY_DIR}/test-site)
