# The web build sees only the folders of /usr/include it needs (linked into
# the build tree): adding all of /usr/include would hide Emscripten's own C
# library headers. It has no threads: a thread started on the page aborts it.
# Its code is built small (MinSizeRel, link-time optimisation).
set(PERCH_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${PERCH_WEB_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${PERCH_WEB_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${PERCH_WEB_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(perch_json_headers INTERFACE)
target_include_directories(perch_json_headers SYSTEM INTERFACE ${PERCH_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS perch_json_headers)
set(PERCH_STB_INCLUDE ${PERCH_WEB_INCLUDE}/stb)
set(PERCH_THREADS "")
# Link-time optimisation: the page's code is what a player downloads.
add_compile_options(-flto)
add_link_options(-flto)
# Where the data package puts the game's files on the page.
set(PERCH_RUNTIME_ASSETS /assets)
