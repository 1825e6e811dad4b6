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
# a display (neither DISPLAY nor WAYLAND_DISPLAY) it plays PLAY_FRAMES frames offscreen and writes
# a screenshot every PLAY_EVERY frames and of the last one into PLAY_SHOTS; the game says where.
PLAY_FRAMES ?= 600
PLAY_EVERY ?= 120
PLAY_SHOTS ?= build/release/screenshots
play: deps
	cmake --preset release
	cmake --build --preset release
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "No display: playing offscreen, with screenshots."; \
	    ./build/release/ironshift --offscreen --frames $(PLAY_FRAMES) --every $(PLAY_EVERY) --screenshot $(PLAY_SHOTS) $(ARGS); \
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
