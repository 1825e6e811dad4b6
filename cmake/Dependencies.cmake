# Every dependency comes from Debian's packages; tools/install-deps.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)

# Bullet's single-precision build; the float64 variant must never be mixed in.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(ironshift::bullet ALIAS PkgConfig::BULLET)

# SDL2 for the window, input events and game controllers; OpenAL Soft for the mixer; OpenGL
# through libepoxy; stb writes the PNG screenshots.
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Widgets: Dear ImGui's draw lists and font atlas over OpenGL through libepoxy. The OpenGL3
# backend ships as a source file in libimgui-dev; it is compiled from there, never copied.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
find_file(IMGUI_OPENGL3_BACKEND imgui_impl_opengl3.cpp
  PATHS /usr/share/imgui/backends /usr/share/doc/libimgui-dev/examples/backends
  NO_DEFAULT_PATH REQUIRED)
find_path(IMGUI_BACKEND_INCLUDE imgui_impl_opengl3.h PATHS /usr/include/imgui/backends NO_DEFAULT_PATH REQUIRED)
add_library(ironshift_imgui_gl STATIC ${IMGUI_OPENGL3_BACKEND})
target_include_directories(ironshift_imgui_gl PUBLIC ${IMGUI_BACKEND_INCLUDE})
target_compile_definitions(ironshift_imgui_gl PRIVATE IMGUI_IMPL_OPENGL_LOADER_CUSTOM)
# The backend's GL calls resolve through libepoxy; its own warnings are not ours to fix.
target_compile_options(ironshift_imgui_gl PRIVATE -include epoxy/gl.h -w)
target_link_libraries(ironshift_imgui_gl PUBLIC PkgConfig::IMGUI PkgConfig::EPOXY)

if(IRONSHIFT_TESTS)
  find_package(GTest REQUIRED)
endif()
if(IRONSHIFT_BENCH)
  find_package(benchmark REQUIRED)
endif()
