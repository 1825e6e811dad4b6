#!/usr/bin/env bash
# Builds the browser build's libraries with emscripten from Debian's source packages, into a cache
# outside the repository (IRONSHIFT_WEB_DEPS, default ~/.cache/ironshift-web-deps):
#   SDL2 (libsdl2), Bullet (bullet), Dear ImGui with its OpenGL ES 3 backend (imgui), SQLite's
#   single-file amalgamation (sqlite3), stb's image reader and writer (the headers of libstb-dev).
# The header-only libraries (GLM, nlohmann-json, CLI11) are used from their Debian packages'
# headers, linked into the cache's include folder one by one (never the whole of /usr/include).
# Each library is built once: a stamp file per library names its source version, and a later run
# with the same version does nothing for it.
set -euo pipefail

root="${IRONSHIFT_WEB_DEPS:-$HOME/.cache/ironshift-web-deps}"
jobs="${WEB_DEPS_JOBS:-$(nproc)}"
# Debian's node keeps its modules in /usr/share/nodejs; emscripten's optimiser needs them.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
here="$(cd "$(dirname "$0")" && pwd)"
src="$root/src" build="$root/build" prefix="$root/prefix"
mkdir -p "$src" "$build" "$prefix/include" "$prefix/lib"

# The source package's tree, fetched once: apt-get source <package> (needs a deb-src entry).
# Its standard output is the folder's path and nothing else (callers capture it), so every step
# inside writes to standard error.
fetch() {
    local package="$1" dir
    dir="$(find "$src" -maxdepth 1 -type d -name "$2-*" | sort | tail -n 1)"
    if [[ -z "$dir" ]]; then
        bash "$here/add-deb-src.sh" >&2
        (cd "$src" && apt-get source -q "$package" >&2)
        dir="$(find "$src" -maxdepth 1 -type d -name "$2-*" | sort | tail -n 1)"
    fi
    echo "$dir"
}
# True when the library was built from this very source tree already.
built() { [[ -f "$prefix/$1.stamp" && "$(cat "$prefix/$1.stamp")" == "$(basename "$2")" ]]; }
stamp() { basename "$2" >"$prefix/$1.stamp"; echo "web-deps: $1 built from $(basename "$2")" >&2; }

release_flags="-O2"
# The game catches C++ exceptions: wasm exceptions throughout the C++ libraries too.
cxx_flags="-O2 -fwasm-exceptions"

sdl="$(fetch libsdl2 libsdl2)"
if ! built sdl2 "$sdl"; then
    emcmake cmake -S "$sdl" -B "$build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$release_flags" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >"$build/sdl2.log"
    cmake --build "$build/sdl2" -j "$jobs" >>"$build/sdl2.log"
    cmake --install "$build/sdl2" >>"$build/sdl2.log"
    stamp sdl2 "$sdl"
fi

bullet="$(fetch bullet bullet)"
if ! built bullet "$bullet"; then
    emcmake cmake -S "$bullet" -B "$build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$cxx_flags" \
        -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
        -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_EGL=OFF -DUSE_GLUT=OFF -DINSTALL_LIBS=ON \
        -DCMAKE_INSTALL_PREFIX="$prefix" >"$build/bullet.log"
    cmake --build "$build/bullet" -j "$jobs" >>"$build/bullet.log"
    cmake --install "$build/bullet" >>"$build/bullet.log"
    stamp bullet "$bullet"
fi

# Compiles C or C++ files into one static library in the prefix.
archive() {
    local name="$1" out="$build/$1" objects=() f obj
    shift
    mkdir -p "$out"
    local flags=()
    while [[ $# -gt 0 && "$1" != "--" ]]; do flags+=("$1"); shift; done
    shift
    for f in "$@"; do
        obj="$out/$(basename "$f").o"
        case "$f" in
            *.c) emcc $release_flags "${flags[@]}" -c "$f" -o "$obj" & ;;
            *) em++ -std=c++20 $cxx_flags "${flags[@]}" -c "$f" -o "$obj" & ;;
        esac
        objects+=("$obj")
        while [[ "$(jobs -rp | wc -l)" -ge "$jobs" ]]; do wait -n; done
    done
    wait
    rm -f "$prefix/lib/lib$name.a"
    emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

imgui="$(fetch imgui imgui)"
if ! built imgui "$imgui"; then
    mkdir -p "$prefix/include/imgui/backends"
    cp "$imgui"/imgui.h "$imgui"/imconfig.h "$imgui"/imgui_internal.h "$imgui"/imstb_*.h "$prefix/include/imgui/"
    cp "$imgui"/backends/imgui_impl_opengl3.h "$imgui"/backends/imgui_impl_opengl3_loader.h "$prefix/include/imgui/backends/"
    # The backend includes GLES3/gl3.h itself for an ES 3 context.
    archive imgui -I"$imgui" -DIMGUI_IMPL_OPENGL_ES3 -- \
        "$imgui"/imgui.cpp "$imgui"/imgui_draw.cpp "$imgui"/imgui_tables.cpp "$imgui"/imgui_widgets.cpp \
        "$imgui"/backends/imgui_impl_opengl3.cpp
    stamp imgui "$imgui"
fi

sqlite="$(fetch sqlite3 sqlite3)"
if ! built sqlite3 "$sqlite"; then
    mkdir -p "$build/sqlite"
    # The amalgamation is made with the host's compiler and tclsh; only its C file is cross-built.
    (cd "$build/sqlite" && "$sqlite/configure" --disable-tcl >"$build/sqlite.log" && make -j "$jobs" sqlite3.c >>"$build/sqlite.log")
    cp "$build/sqlite/sqlite3.h" "$prefix/include/"
    # One thread, no shared-memory map: the browser's file system has neither.
    archive sqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_WAL_SYNCHRONOUS=2 -- "$build/sqlite/sqlite3.c"
    stamp sqlite3 "$sqlite"
fi

stb_version="$(dpkg-query -W -f='${Version}' libstb-dev)"
if [[ ! -f "$prefix/stb.stamp" || "$(cat "$prefix/stb.stamp")" != "libstb-$stb_version" ]]; then
    mkdir -p "$build/stb"
    printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >"$build/stb/stb.c"
    archive stb -I/usr/include/stb -- "$build/stb/stb.c"
    stamp stb "libstb-$stb_version"
fi

# Header-only libraries: their Debian packages' include folders, each linked on its own.
for dir in glm nlohmann CLI stb; do
    [[ -d "/usr/include/$dir" ]] || { echo "web-deps: /usr/include/$dir is missing (tools/install-deps.sh)" >&2; exit 1; }
    ln -sfn "/usr/include/$dir" "$prefix/include/$dir"
done
echo "$prefix"
