#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for FUZZ_SECONDS (default 60), starting
# from the files the game ships. New inputs collect in build/fuzz/corpus/<target>; a crash stops
# the run with the input in build/fuzz/artifacts/ (turn it into a test under tests/ once fixed).
#   fuzz/run.sh                  every target
#   fuzz/run.sh ScenarioFuzz     one target
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

declare -A seeds=(
    [SceneFileFuzz]="assets/scenes tests/scene/assets/scenes"
    [TemplateFileFuzz]="assets/templates tests/scene/assets/templates"
    [ScenarioFuzz]="tests/scenarios"
    [RunFileFuzz]="tests/replays"
)
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(SceneFileFuzz TemplateFileFuzz ScenarioFuzz RunFileFuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

mkdir -p build/fuzz/artifacts
for name in "${targets[@]}"; do
    [[ -n "${seeds[$name]:-}" ]] || { echo "fuzz: no target named $name" >&2; exit 2; }
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    echo "== $name for ${seconds}s"
    # shellcheck disable=SC2086 # the seed folders are separate words
    "build/fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$name-" "$corpus" ${seeds[$name]}
done
