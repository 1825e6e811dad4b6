#!/usr/bin/env bash
# What `make play` does on a machine without a display: the game plays itself (--demo) from the
# launch scene, through the menus, wins Level 1 and goes on into Level 2, offscreen, for about
# 90 s of game time. It keeps a screenshot every few seconds, a video of the whole run and a short
# animated preview of the play, and says where they are.
#
#   tools/play-offscreen.sh PROGRAM OUT_DIR [more arguments for the game]
#
# PLAY_FRAMES (5400: 90 s), PLAY_EVERY (300: every 5 s), PLAY_SIZE (1280x720) change the run.
# The run uses a data folder of its own in OUT_DIR, made afresh each time, so it starts as a first
# run does and never touches the player's own saves.
set -euo pipefail

program="$1"
out="$2"
shift 2
frames="${PLAY_FRAMES:-5400}"
every="${PLAY_EVERY:-300}"
size="${PLAY_SIZE:-1280x720}"

rm -rf "$out/screenshots" "$out/data" "$out/play.webm" "$out/preview.gif"
mkdir -p "$out"

# Filmed always: without ffmpeg the game says so in one line and plays on without the video.
"$program" --offscreen --demo --size "$size" --frames "$frames" --every "$every" \
    --screenshot "$out/screenshots" --data-dir "$out/data" --video "$out/play.webm" "$@"

# The preview: eight seconds of the level from the first shot taken in it, small enough for a
# README (a GIF, so every viewer animates it).
if [[ -f "$out/play.webm" ]]; then
    first_level_frame="$(awk -F'\t' '$2 == "The City 1" { sub(/frame-0*/, "", $1); sub(/\.png/, "", $1); print $1; exit }' \
        "$out/screenshots/index.txt")"
    if [[ -n "$first_level_frame" ]]; then
        start="$(awk -v f="$first_level_frame" 'BEGIN { printf "%.2f", f / 60.0 }')"
        ffmpeg -hide_banner -loglevel error -y -ss "$start" -t 8 -i "$out/play.webm" \
            -vf "fps=10,scale=480:-2:flags=lanczos,split[a][b];[a]palettegen=max_colors=96[p];[b][p]paletteuse=dither=bayer:bayer_scale=4" \
            "$out/preview.gif"
        echo "Preview: $out/preview.gif (8 s of the level)"
    fi
fi
video=""
[[ -f "$out/play.webm" ]] && video=", the video $out/play.webm"
echo "Played offscreen: screenshots in $out/screenshots (index.txt says which scene and level each shows)$video."
