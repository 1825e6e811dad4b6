# The two commands that matter: `make play` and `make test`. Everything goes through CMake presets
# (CMakePresets.json); build trees live in build/<preset>.
.PHONY: all play test asan fuzz bench deps clean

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

# Address + undefined-behaviour sanitizers, warnings as errors, then every test.
asan: deps
	cmake --preset ci-asan
	cmake --build --preset ci-asan
	ctest --preset ci-asan

# libFuzzer targets (clang, sanitizers) for scene files, template files and scenarios, each for
# FUZZ_SECONDS (default 60) from the shipped files: fuzz/run.sh.
fuzz: deps
	bash fuzz/run.sh

# Release build, then every benchmark program (one per bench/*.cpp) with JSON output; writes
# bench/report.md, the level's frame-time plot and README's figures (tools/bench_report.py).
bench: deps
	cmake --preset release
	cmake --build --preset release
	python3 tools/bench_report.py --build build/release -- $(BENCH_ARGS)

clean:
	rm -rf build
