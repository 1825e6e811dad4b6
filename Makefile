# The two commands that matter: `make play` and `make test`. Everything goes through CMake presets
# (CMakePresets.json); build trees live in build/<preset>.
.PHONY: all play test touch-table asan replays-release fuzz bench deps clean web-deps web web-modules web-serve web-test fresh-check

ARGS ?=
BENCH_ARGS ?=
# Sanitizer settings for `make asan` (the environment wins when it sets them).
export ASAN_OPTIONS ?= halt_on_error=1:abort_on_error=0:detect_leaks=1:print_stacktrace=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1

all: test

deps:
	bash tools/install-deps.sh

# Configure and build the release preset, then run the game (make play ARGS="--seed 7"). Without
# a display (neither DISPLAY nor WAYLAND_DISPLAY) the game plays itself offscreen: through the
# menus, Level 1 won and on into Level 2 (PLAY_FRAMES game frames, 90 s), with a screenshot every
# PLAY_EVERY frames, a video and a short preview in PLAY_OUT (tools/play-offscreen.sh says where).
PLAY_FRAMES ?= 5400
PLAY_EVERY ?= 300
PLAY_OUT ?= build/release/play
play: deps
	cmake --preset release
	cmake --build --preset release
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "No display: the game plays itself offscreen, with screenshots and a video."; \
	    PLAY_FRAMES=$(PLAY_FRAMES) PLAY_EVERY=$(PLAY_EVERY) bash tools/play-offscreen.sh ./build/release/ironshift $(PLAY_OUT) $(ARGS); \
	else \
	    ./build/release/ironshift $(ARGS); \
	fi

# Debug build with warnings as errors, then every test.
test: deps
	cmake --preset ci
	cmake --build --preset ci
	ctest --preset ci

# The touch layout check's table (Markdown): every screen and dialog at 800x480, 1280x720 and
# 800x360 (the level's screens also upright at 360x800) at every interface scale, with each
# layout's smallest drawn control, smallest touch area, targets closer than 8 px and ads over a
# control, a counter or a text. Fails, after the table, where the check does.
touch-table:
	cmake --preset ci >/dev/null
	cmake --build --preset ci --target test_ui
	@./build/ci/tests/test_ui --gtest_filter='TouchLayoutTest.*' >build/ci/touch-table.log 2>&1; status=$$?; \
	    grep '^|' build/ci/touch-table.log; \
	    if [ $$status -ne 0 ]; then grep -A1 'Failure' build/ci/touch-table.log | grep -v -e Failure -e '^--'; fi; \
	    exit $$status

# Address + undefined-behaviour sanitizers, warnings as errors, then every test.
# The leak checker does not follow __tls_get_addr here (intercept_tls_get_addr=0): this toolchain's
# sanitizer runtime misreads the dynamic TLS block of a library the GL driver loads (seen whenever
# Mesa's shader cache is off or unwritable) as a range from 0x1199 up, and its tracer crashes at
# exit ("Tracer caught signal 11") after every test has passed. Heap, stacks, globals and static
# TLS are still scanned.
asan: deps
	cmake --preset ci-asan
	cmake --build --preset ci-asan
	ASAN_OPTIONS="$${ASAN_OPTIONS:+$$ASAN_OPTIONS:}intercept_tls_get_addr=0" ctest --preset ci-asan

# The recordings of real play replayed with --check on the release build (the game alone is built),
# headless and offscreen, so the build players run is held to the digests the suite checks.
replays-release: deps
	cmake --preset release
	cmake --build --preset release --target ironshift
	ctest --preset release -L replays

# libFuzzer targets (clang, sanitizers) for scene files, template files and scenarios, each for
# FUZZ_SECONDS (default 60) from the shipped files: fuzz/run.sh.
fuzz: deps
	bash fuzz/run.sh

# Release build, its replays of the recordings checked, then every benchmark program (one per
# bench/*.cpp) with JSON output, and the browser build's frame rate in headless Chromium where
# Chromium is installed (the report says so where it is not); writes bench/report.md, the level's
# frame-time plot and README's figures (tools/bench_report.py). BENCH_CORES (default: the
# machine's last two) are the cores the two-core runs are pinned to.
bench: deps
	cmake --preset release
	cmake --build --preset release
	bash tools/check-replays.sh build/release/ironshift
	@site=build/web/site; \
	if [ -x /usr/lib/chromium/chromium ] || [ -x /usr/bin/chromium ]; then \
	  $(MAKE) web web-modules || { echo "bench: the browser build failed: its frame rate is left out of the report"; site=; }; \
	else echo "bench: chromium is missing: the browser's frame rate is left out of the report"; fi; \
	python3 tools/bench_report.py --build build/release --web "$$site" --web-modules build/web-test/node_modules -- $(BENCH_ARGS)

# puppeteer-core from tests/web's lock file, for driving headless Chromium.
web-modules:
	mkdir -p build/web-test
	cp tests/web/package.json tests/web/package-lock.json build/web-test/
	cd build/web-test && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error

# The browser build. web-deps installs emscripten, Chromium and node where missing, then builds
# SDL2, Bullet, Dear ImGui and SQLite from Debian's source packages into a cache outside the
# repository (IRONSHIFT_WEB_DEPS, default ~/.cache/ironshift-web-deps), once per source version.
export NODE_PATH ?= /usr/share/nodejs
WEB_PORT ?= 8080
web-deps:
	bash tools/install-deps.sh --web
	bash tools/web/build-deps.sh

# build/web/site/: the page alone (index.html, ironshift.js, ironshift.wasm, ironshift.data with the
# packed assets, and the page's own files); the rest of build/web is the build's.
web: web-deps
	cmake --preset web
	cmake --build --preset web

# Serves build/web/site on every address of this machine (WEB_PORT, default 8080) and prints them, so a
# phone on the same network can open the game.
web-serve: web
	node tools/web/serve.mjs build/web/site $(WEB_PORT)

# Tests the page server against hostile requests, then plays the browser build in headless
# Chromium through puppeteer-core (installed from the lock file into build/web-test); screenshots
# go to build/web-test/screenshots.
web-test: web
	node --test tests/web/serve.test.mjs
	mkdir -p build/web-test
	cp tests/web/package.json tests/web/package-lock.json build/web-test/
	cd build/web-test && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
	node tests/web/play.mjs build/web/site build/web-test/node_modules build/web-test/screenshots
	node tests/web/watch-again.mjs build/web/site build/web-test/node_modules build/web-test/watch-again

clean:
	rm -rf build

# A rehearsal of a new machine (tools/fresh-machine.sh): a clean Debian 12 chroot with only g++,
# cmake, make, git and python3, a clone of FRESH_COMMIT (default HEAD), and in it make test, make
# play (shortened), make web and make web-test, each timed. Needs root (or sudo) and debootstrap.
FRESH_COMMIT ?= HEAD
fresh-check:
	bash tools/fresh-machine.sh $(FRESH_COMMIT)
