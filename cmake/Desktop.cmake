# The desktop backends: the GLFW window and input, and the GLES2 renderer.
# They build into perch_desktop, which only the desktop app links; the
# engine library, the tests that need no display and the headless app stay
# free of GL and X. Also copies the labels' font into the build tree.

# The font: a free TTF from Debian's fonts-dejavu-core, copied at build time
# and never committed. The game looks for it beside the build first.
set(PERCH_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(PERCH_FONT_FILE ${CMAKE_BINARY_DIR}/fonts/PerchSans-Bold.ttf)
add_custom_command(OUTPUT ${PERCH_FONT_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PERCH_FONT_SOURCE} ${PERCH_FONT_FILE}
  DEPENDS ${PERCH_FONT_SOURCE}
  COMMENT "Copying the labels' font")
add_custom_target(perch_font ALL DEPENDS ${PERCH_FONT_FILE})
add_dependencies(perch_game perch_font)
target_compile_definitions(perch_game PUBLIC PERCH_FONT_FILE="${PERCH_FONT_FILE}"
                                             PERCH_SYSTEM_FONT_FILE="${PERCH_FONT_SOURCE}")

find_package(glfw3 3.3 QUIET)
find_library(PERCH_GLES2_LIBRARY GLESv2)
if(glfw3_FOUND AND PERCH_GLES2_LIBRARY)
  file(GLOB_RECURSE DESKTOP_SRC CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/engine/*/gl/*.cpp ${CMAKE_SOURCE_DIR}/engine/*/glfw/*.cpp)
  add_library(perch_desktop STATIC ${DESKTOP_SRC})
  target_link_libraries(perch_desktop PUBLIC perch_engine glfw ${PERCH_GLES2_LIBRARY})
  set(PERCH_HAS_DESKTOP ON)
else()
  message(STATUS "GLFW or GLESv2 not found: building without the desktop window")
  set(PERCH_HAS_DESKTOP OFF)
endif()
