#!/usr/bin/env bash
# Makes the recordings in tests/replays/ again by playing the game in a window, as a player would:
# under a virtual X display (Xvfb), with keys and mouse clicks sent to the window by xdotool. Each
# recording is then replayed headless with --check, and kept only when its outcome is the one it
# is meant to show (tests/replays/<name>.expect); otherwise the play is tried again (up to three
# times), since a window's frame pacing varies from run to run.
#
#   tools/record-replays.sh [PROGRAM] [NAME...]   PROGRAM: build/release/ironshift by default;
#                                                 NAME: level1_won_keyboard, level1_lost_at_the_edge,
#                                                 helicopter_flight (all three by default)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/release/ironshift}")"
shift || true
names=("$@")
[[ ${#names[@]} -gt 0 ]] || names=(level1_won_keyboard level1_lost_at_the_edge helicopter_flight)
out="$root/tests/replays"
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
sleep 1

# The game in a 640x360 window (Mesa's software GL keeps up at that size), recording into $1.
start() {
    local file="$1"
    shift
    "$program" --data-dir "$work/data" --size 640x360 --record "$file" "$@" >"$work/run.out" 2>"$work/run.err" &
    game=$!
    window="$(xdotool search --sync --name '^Ironshift$' | head -1)"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}
key() { xdotool key --window "$window" "$@"; }
hold() { # hold KEY SECONDS
    xdotool keydown --window "$window" "$1"
    sleep "$2"
    xdotool keyup --window "$window" "$1"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
finish() { wait "$game" || true; }

# Level 1 with the keyboard alone: Enter takes the mission's Start, then Space fires a rocket
# once a second down the street ahead; two cars and a monster truck cross the line of fire.
play_level1_won_keyboard() {
    start "$1" --scene "The City 1" --frames 2400
    sleep 3
    key Return
    for _ in $(seq 1 25); do
        sleep 1
        key space
    done
    finish
}

# Level 1 lost at the city's edge: the robot turns round with D and walks south with W until the
# fail volume past 300 m opens the failure dialog.
play_level1_lost_at_the_edge() {
    start "$1" --scene "The City 1" --frames 4200
    sleep 3
    key Return
    sleep 1
    hold d 2
    hold w 60
    finish
}

# Through the menus with the mouse into Level 6 (Mission Two unlocked beforehand), then the
# helicopter (4), take-off (F), forward flight and turns (W, D) and a few rockets (Space).
play_helicopter_flight() {
    mkdir -p "$work/data"
    python3 - "$work/data/settings.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                 "PRAGMA user_version = 1;"
                 "INSERT INTO settings VALUES('LevelOpen', 2), ('Tank1', 5), ('Tank2', 1);")
db.close()
PY
    start "$1" --no-ads --frames 2900
    sleep 6
    click 320 170   # Play
    sleep 2
    click 115 185   # Day
    sleep 2
    click 440 185   # Mission Two
    sleep 2
    click 155 142   # Level 6
    sleep 14        # its ten seconds of loading
    key Return
    sleep 1
    key 4
    sleep 5
    key f
    sleep 3
    hold w 3
    key space
    sleep 1
    key space
    hold d 1
    key space
    sleep 1
    hold w 2
    key space
    # Half a turn to the right: it flies back into the city instead of on over its edge.
    hold d 2
    finish
}

status=0
for name in "${names[@]}"; do
    expect="$(cat "$out/$name.expect")"
    kept=no
    for attempt in 1 2 3; do
        rm -rf "$work/data"
        "play_$name" "$work/$name.ironrun"
        result="$("$program" --replay "$work/$name.ironrun" --check --headless 2>/dev/null || true)"
        outcome="$(grep '^Outcome: ' <<<"$result" | sed 's/^Outcome: //')"
        if grep -q '^Check: .* digests match, and the outcome' <<<"$result" && [[ "$outcome" =~ $expect ]]; then
            cp "$work/$name.ironrun" "$out/$name.ironrun"
            echo "$name: kept ($outcome)"
            kept=yes
            break
        fi
        echo "$name: attempt $attempt gave \"$outcome\"; playing again" >&2
    done
    [[ $kept == yes ]] || status=1
done
exit $status
