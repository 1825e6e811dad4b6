#!/usr/bin/env bash
# Replays every recording in tests/replays/ headless with --check on the given build of the game,
# so a build kind the test suite does not run (the release build, the fuzz preset's optimised
# clang build) is held to the same digests as the debug and sanitizer builds.
#   tools/check-replays.sh build/release/ironshift
set -euo pipefail
cd "$(dirname "$0")/.."

program="${1:?usage: tools/check-replays.sh PATH/TO/ironshift}"
[[ -x "$program" ]] || { echo "check-replays: $program is not a built game" >&2; exit 2; }
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

failed=0
for replay in tests/replays/*.ironrun; do
    if out=$(cmake -DPROGRAM="$program" -DREPLAY="$replay" -DMODE=headless -P tests/replays/ReplayCheck.cmake 2>&1); then
        echo "check-replays: $(basename "$replay"): $(grep -o 'Check: .*' <<<"$out" | head -1)"
    else
        echo "check-replays: $(basename "$replay") FAILED on $program:" >&2
        echo "$out" >&2
        failed=1
    fi
done
exit "$failed"
