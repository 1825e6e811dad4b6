# Fails when code the browser build compiles calls a std::ranges algorithm: the browser's standard
# library (emscripten's libc++) has none of them, so a call builds and passes natively and breaks
# only `make web`. std::any_of, std::count_if and the like serve instead. Tests and benchmarks
# build natively only and may use them.
# Run as a script: cmake -DSRC_DIR=<src> -P CheckBrowserStd.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SRC_DIR)
  message(FATAL_ERROR "CheckBrowserStd: SRC_DIR not given")
endif()

file(GLOB_RECURSE sources "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp")
list(SORT sources)
set(bad "")
foreach(path IN LISTS sources)
  file(STRINGS "${path}" lines REGEX "std::ranges::[a-z_]+[ \t]*\\(")
  file(RELATIVE_PATH name "${SRC_DIR}" "${path}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND bad "  ${name}: ${line}")
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n" bad)
  message(FATAL_ERROR "the browser build's standard library has no std::ranges algorithms (use the iterator forms):\n${bad}")
endif()
