# Fails when a file of src/platform/core includes anything but the standard library, GLM or core
# itself: core is the layer every other one builds on, so it may lean on nothing of theirs.
# Run as a script: cmake -DCORE_DIR=<src/platform/core> [-DSTAMP=<file>] -P CheckCoreIncludes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT CORE_DIR)
  message(FATAL_ERROR "CheckCoreIncludes: CORE_DIR not given")
endif()

# The standard library's headers (C++20, with the C library's <cxxx> forms).
set(std_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
  cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
  csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
  exception execution filesystem format forward_list fstream functional future initializer_list
  iomanip ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource
  mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
  semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf
  string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
  unordered_map unordered_set utility valarray variant vector version)

file(GLOB core_files "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
set(bad "")
foreach(path IN LISTS core_files)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(name "${path}" NAME)
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      if(header IN_LIST std_headers OR header MATCHES "^glm/")
        continue()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      # Core's own headers, by their path from src/ and nothing climbing out of the folder.
      if(CMAKE_MATCH_1 MATCHES "^platform/core/[^/]+$")
        continue()
      endif()
    endif()
    string(STRIP "${line}" line)
    list(APPEND bad "  ${name}: ${line}")
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n" bad)
  message(FATAL_ERROR "src/platform/core may include only the standard library, GLM and core itself:\n${bad}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
