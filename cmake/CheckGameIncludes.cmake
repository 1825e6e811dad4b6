# Fails when a header of src/game includes World.h: a game header needs only what ComponentKit.h
# gives (forward declarations for the rest), so that a change to the world rebuilds the game's
# .cpp files that use it and not everything that includes a component.
# Run as a script: cmake -DGAME_DIR=<src/game> -P CheckGameIncludes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT GAME_DIR)
  message(FATAL_ERROR "CheckGameIncludes: GAME_DIR not given")
endif()

file(GLOB_RECURSE game_headers "${GAME_DIR}/*.h")
list(SORT game_headers)
set(bad "")
foreach(path IN LISTS game_headers)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?World\\.h[\">]")
  file(RELATIVE_PATH name "${GAME_DIR}" "${path}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND bad "  ${name}: ${line}")
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n" bad)
  message(FATAL_ERROR "a header of src/game includes ComponentKit.h, never World.h (move the code that needs the world to the .cpp):\n${bad}")
endif()
