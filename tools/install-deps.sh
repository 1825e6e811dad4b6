#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those that are missing.
# Non-interactive; uses sudo when not run as root; runs `apt-get update` only when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libopenal-dev libepoxy-dev libimgui-dev libbullet-dev libglm-dev
    nlohmann-json3-dev libsqlite3-dev libcli11-dev libstb-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth libx11-dev
    libegl-mesa0 libgl1-mesa-dri
    fonts-dejavu-core
    clang-14 libfuzzer-14-dev libclang-rt-14-dev
    python3 gnuplot-nox
    ffmpeg
    xdotool
)
# python3 and gnuplot-nox write `make bench`'s report and frame-time plot; ffmpeg encodes the
# videos of offscreen runs (--video), which the game can do without.
# xdotool sends a player's keys and mouse to the game's window under Xvfb when tests/replays/
# recordings are made again (tools/record-replays.sh).
# With --web, also what the browser build needs (make web-deps): emscripten, Chromium for its test,
# node and npm (puppeteer-core, pinned in tests/web/package-lock.json), and dpkg-dev and tcl, with
# which tools/web/build-deps.sh unpacks Debian's source packages and makes SQLite's single file;
# brotli (and gzip, always there) write the page's precompressed copies.
if [[ "${1:-}" == "--web" ]]; then
    packages+=(emscripten chromium dpkg-dev tcl brotli gzip)
    # A node that brings its own npm (and conflicts with Debian's) is kept as it is.
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
fi
# ccache is optional: the build uses it when present and is not required to have it.

missing=()
for p in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)"
    if [[ "$status" != ii* ]]; then
        missing+=("$p")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
sudo=()
if [[ "$(id -u)" -ne 0 ]]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Standard error only, so a caller that captures standard output gets none of apt's progress.
"${sudo[@]}" apt-get update -q >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
