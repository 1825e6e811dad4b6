# Every dependency comes from Debian's packages; tools/install-deps.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt CONFIG REQUIRED)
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

if(IRONSHIFT_TESTS)
  find_package(GTest REQUIRED)
endif()
if(IRONSHIFT_BENCH)
  find_package(benchmark REQUIRED)
endif()
