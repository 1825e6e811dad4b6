#!/usr/bin/env bash
# Adds a deb-src entry for each deb entry of the machine's Debian sources (same mirror, suites,
# components and key), so `apt-get source` finds the packages the browser build compiles.
set -euo pipefail
target=/etc/apt/sources.list.d/ironshift-deb-src.sources
if [[ -f "$target" ]] || grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    exit 0
fi
sudo=()
[[ "$(id -u)" -ne 0 ]] && sudo=(sudo)
tmp="$(mktemp)"
for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    # deb822 stanzas: keep the stanzas of type deb, retyped as deb-src.
    awk 'BEGIN { RS=""; ORS="\n\n" } /(^|\n)Types:[ \t]*deb[ \t]*(\n|$)/ { sub(/Types:[ \t]*deb/, "Types: deb-src"); print }' "$f" >>"$tmp"
done
if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list | while read -r line; do
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' \
            "$(cut -d' ' -f2 <<<"$line")" "$(cut -d' ' -f3 <<<"$line")" "$(cut -d' ' -f4- <<<"$line")" >>"$tmp"
    done
fi
"${sudo[@]}" install -m 0644 "$tmp" "$target"
rm -f "$tmp"
# Standard error only: callers may capture standard output.
"${sudo[@]}" apt-get update -q >&2
