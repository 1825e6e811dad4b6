# The browser build (emscripten): every library comes from the cache tools/web/build-deps.sh fills
# from Debian's source packages (IRONSHIFT_WEB_DEPS); OpenAL (over Web Audio) and OpenGL ES 3
# (over WebGL2) are emscripten's own. Same target names as the desktop build's Dependencies.cmake.
if(DEFINED ENV{IRONSHIFT_WEB_DEPS})
  set(web_deps_default "$ENV{IRONSHIFT_WEB_DEPS}/prefix")
else()
  set(web_deps_default "$ENV{HOME}/.cache/ironshift-web-deps/prefix")
endif()
set(IRONSHIFT_WEB_PREFIX "${web_deps_default}" CACHE PATH "Where tools/web/build-deps.sh installed the web libraries")
if(NOT EXISTS "${IRONSHIFT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${IRONSHIFT_WEB_PREFIX}: run tools/web/build-deps.sh (make web-deps)")
endif()
set(web_include "${IRONSHIFT_WEB_PREFIX}/include")
set(web_lib "${IRONSHIFT_WEB_PREFIX}/lib")

function(ironshift_web_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM arg_LIBS PREPEND "${web_lib}/lib")
  list(TRANSFORM arg_LIBS APPEND ".a")
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS};${arg_OPTIONS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

# Header-only: GLM, nlohmann-json, CLI11 (from their Debian packages' headers).
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
add_library(nlohmann_json::nlohmann_json ALIAS glm::glm)
add_library(CLI11::CLI11 ALIAS glm::glm)

ironshift_web_library(ironshift::bullet LIBS BulletDynamics BulletCollision LinearMath INCLUDES "${web_include}/bullet")
ironshift_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${web_include}")
ironshift_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${web_include}/SDL2")
ironshift_web_library(OpenAL::OpenAL OPTIONS "-lopenal")
ironshift_web_library(PkgConfig::STB LIBS stb INCLUDES "${web_include}/stb")
# The engine's GL code includes <epoxy/gl.h>; in the browser that header brings GLES 3.
ironshift_web_library(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
ironshift_web_library(ironshift_imgui_gl LIBS imgui INCLUDES "${web_include}/imgui;${web_include}/imgui/backends")

# libc++ 13's gaps (<coroutine>, float from_chars) are filled by the headers in web/compat.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
# SDL2's headers before emscripten's own SDL 1 headers, which its compiler adds first.
include_directories(BEFORE "${web_include}/SDL2")
