# The OpenAL sound device (engine/audio/openal) in a library of its own, so
# that the engine library stays free of it; the game and the headless app
# open it only when they are to be heard. Without OpenAL the game is silent.
find_library(PERCH_OPENAL_LIBRARY openal)
find_path(PERCH_OPENAL_INCLUDE AL/al.h)
if(PERCH_OPENAL_LIBRARY AND PERCH_OPENAL_INCLUDE)
  file(GLOB_RECURSE OPENAL_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*/openal/*.cpp)
  add_library(perch_openal STATIC ${OPENAL_SRC})
  target_include_directories(perch_openal PUBLIC ${PERCH_OPENAL_INCLUDE})
  target_link_libraries(perch_openal PUBLIC perch_engine ${PERCH_OPENAL_LIBRARY})
  target_compile_definitions(perch_openal PUBLIC PERCH_HAS_OPENAL)
  set(PERCH_HAS_OPENAL ON)
else()
  message(STATUS "OpenAL not found: the game plays without sound")
  set(PERCH_HAS_OPENAL OFF)
endif()
