#!/usr/bin/env bash
# A rehearsal of a new machine: a clean Debian 12 (bookworm) chroot made with debootstrap from this
# machine's own apt mirror, with only the toolchain a new machine starts with (g++, cmake, make,
# git, python3), a clone of one commit (not the working tree), and in it, each step timed:
#   make test; make play (no display, PLAY_FRAMES shortened); make web; make web-test.
# Nothing comes from this machine's state: no ccache, no browser-library cache, no npm cache, no
# deb-src entry, no environment (the steps run under env -i with the chroot's own HOME).
#
#   tools/fresh-machine.sh [COMMIT]        (or: make fresh-check [FRESH_COMMIT=...])
#
# COMMIT: a commit or ref of this repository (default HEAD). Needs root (uses sudo otherwise).
#   FRESH_STEPS        the steps to run, in order (default "test play web web-test")
#   FRESH_JOBS         parallel jobs for the builds and tests inside (default 6)
#   FRESH_CPUS         a CPU list for taskset, to keep the steps on those cores (default: any)
#   FRESH_PLAY_FRAMES  game frames for make play (default 600: 10 s of game time)
#   FRESH_DIR          the rehearsal's own folder (default build/fresh-machine in the repository);
#                      each run makes a folder in it, keeps its logs there and removes its chroot.
# A failed step stops the run (the later steps build on the same tree and would mostly repeat the
# failure); its log's last lines are printed. The exit status is non-zero if any step failed.
set -euo pipefail

# The whole run is one block, read in full before it starts, so that a checkout or an edit of this
# file during a run cannot change what the run does.
{
repo="$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)"

if [[ "$(id -u)" -ne 0 ]]; then
    exec sudo FRESH_STEPS="${FRESH_STEPS:-}" FRESH_JOBS="${FRESH_JOBS:-}" FRESH_CPUS="${FRESH_CPUS:-}" \
        FRESH_PLAY_FRAMES="${FRESH_PLAY_FRAMES:-}" FRESH_DIR="${FRESH_DIR:-}" bash "$0" "$@"
fi
# Every mount below lives in a mount namespace of its own: none is seen by (or propagates to) the
# rest of the machine, and the kernel drops them all when the run ends, however it ends.
if [[ -z "${FRESH_MACHINE_NS:-}" ]]; then
    exec env FRESH_MACHINE_NS=1 unshare --mount --propagation private bash "$0" "$@"
fi

say() { echo "fresh-machine: $*"; }
die() { echo "fresh-machine: $*" >&2; exit 1; }

commit="$(git -C "$repo" rev-parse --verify --quiet "${1:-HEAD}^{commit}")" || die "${1:-HEAD} is not a commit of $repo"
steps="${FRESH_STEPS:-test play web web-test}"
jobs="${FRESH_JOBS:-6}"
play_frames="${FRESH_PLAY_FRAMES:-600}"
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || die "FRESH_JOBS must be a positive number"
[[ "$play_frames" =~ ^[1-9][0-9]*$ ]] || die "FRESH_PLAY_FRAMES must be a positive number"
for s in $steps; do
    case "$s" in test | play | web | web-test) ;; *) die "unknown step '$s' (test, play, web, web-test)" ;; esac
done

# The rehearsal's folder: absolute, no blanks, never the file system's root, and either new, empty
# or one this script made before (it holds the marker). Only this run's own folder in it is
# ever removed.
base="$(realpath -m "${FRESH_DIR:-$repo/build/fresh-machine}")"
[[ "$base" != / && "$base" =~ ^/[A-Za-z0-9._/+-]+$ ]] || die "FRESH_DIR must be a plain absolute path other than /: $base"
marker="$base/.fresh-machine"
if [[ -e "$base" && ! -e "$marker" ]]; then
    [[ -d "$base" && -z "$(ls -A "$base")" ]] || die "$base exists and was not made by this script: choose another FRESH_DIR"
fi
mkdir -p "$base"
touch "$marker"
run="$base/$(date -u +%Y%m%dT%H%M%SZ)-$(git -C "$repo" rev-parse --short "$commit")"
mkdir "$run" || die "$run exists already"
root="$run/root"
logs="$run/logs"
mkdir "$root" "$logs"

mounts=()
step_pid=""
# The process and every process under it.
tree() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do tree "$child"; done
    echo "$1"
}
# Takes down what was mounted under the chroot, newest first (lazily where a plain unmount fails),
# after ending whatever still runs in it; removes the chroot only when nothing is mounted under it.
cleanup() {
    local status=$? pid i target left
    trap - EXIT INT TERM
    if [[ -n "$step_pid" ]]; then
        for pid in $(tree "$step_pid"); do kill -KILL "$pid" 2>/dev/null || true; done
    fi
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [[ "$(readlink "/proc/$pid/root" 2>/dev/null)" == "$root" ]] && kill -KILL "$pid" 2>/dev/null || true
    done
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        target="${mounts[i]}"
        mountpoint -q "$target" || continue
        umount "$target" 2>/dev/null || umount --lazy "$target" || true
    done
    left="$(findmnt -rn -o TARGET | awk -v r="$root" '$0 == r || index($0, r "/") == 1')"
    if [[ -n "$left" ]]; then
        echo "fresh-machine: still mounted under $root, so it is kept:" >&2
        echo "$left" >&2
        exit 1
    fi
    if [[ -d "$root" ]]; then
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'say "interrupted: taking the chroot down"; exit 130' INT
trap 'say "stopped: taking the chroot down"; exit 143' TERM

mount_in() { # mount_in TARGET mount-arguments...
    local target="$root$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounts+=("$target")
}

# The machine's Debian entries: "URI SUITE COMPONENTS" for each deb (not deb-src) entry of a
# bookworm suite, from the one-line sources.list and the deb822 .sources files.
debian_entries() {
    local f
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\)[[:space:]]\+\(.*\)$/\2 \3 \4/p' \
            /etc/apt/sources.list
    fi
    for f in /etc/apt/sources.list.d/*.list; do
        [[ -f "$f" ]] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\)[[:space:]]\+\(.*\)$/\2 \3 \4/p' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$f" ]] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
            {
                types = uris = suites = comps = ""; enabled = "yes"
                for (i = 1; i <= NF; i++) {
                    line = $i
                    if (line ~ /^#/) continue
                    key = tolower(line); sub(/:.*/, "", key)
                    value = line; sub(/^[^:]*:[ \t]*/, "", value)
                    if (key == "types") types = value
                    else if (key == "uris") uris = value
                    else if (key == "suites") suites = value
                    else if (key == "components") comps = value
                    else if (key == "enabled") enabled = tolower(value)
                }
                if (enabled == "no" || (" " types " ") !~ / deb /) next
                nu = split(uris, u, /[ \t]+/); ns = split(suites, s, /[ \t]+/)
                for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++) print u[a], s[b], comps
            }' "$f"
    done
}
entries="$(debian_entries | awk '$2 ~ /^bookworm(-updates|-security|\/updates)?$/' | sort -u)"
mirror="$(awk '$2 == "bookworm" { print $1; exit }' <<<"$entries")"
[[ -n "$mirror" ]] || die "no deb entry for bookworm in /etc/apt/sources.list or /etc/apt/sources.list.d"

if ! command -v debootstrap >/dev/null; then
    echo "fresh-machine: installing debootstrap" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap >&2 ||
        { apt-get update -q >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap >&2; }
fi

total_start=$SECONDS
failed=0
# step NAME LOG COMMAND...: runs one step with its output in LOG, prints its line.
step() {
    local name="$1" log="$2" start=$SECONDS status=0
    shift 2
    # In the background, so that a signal to the run is handled at once, not after the step.
    "$@" >"$log" 2>&1 </dev/null &
    step_pid=$!
    wait "$step_pid" || status=$?
    step_pid=""
    if [[ $status -eq 0 ]]; then
        say "$name ... ok in $((SECONDS - start)) s"
    else
        say "$name ... FAILED (exit $status) in $((SECONDS - start)) s; log: $log"
        tail -n 20 "$log" | sed 's/^/    /'
        failed=1
    fi
    return $status
}
finish() {
    local result=ok
    [[ $failed -eq 0 ]] || result=FAILED
    say "total ${result} in $((SECONDS - total_start)) s ($(git -C "$repo" rev-parse --short "$commit"), steps: $steps; logs in $logs)"
    exit $failed
}

say "commit $(git -C "$repo" log -1 --format='%h %s' "$commit" | cut -c1-100)"
say "chroot $root from $mirror; logs in $logs"
say "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $jobs jobs${FRESH_CPUS:+ on CPUs $FRESH_CPUS}"

https=()
[[ "$mirror" == https:* ]] && https=(--include=ca-certificates)
step "debootstrap bookworm (minbase)" "$logs/debootstrap.log" \
    debootstrap --variant=minbase "${https[@]}" bookworm "$root" "$mirror" || finish

# The chroot's apt sources: the machine's Debian entries, as the one-line file a new install has.
awk '{ print "deb " $0 }' <<<"$entries" >"$root/etc/apt/sources.list"
# The machine's network, which is no state of the project: its resolver, and the certificate
# authorities its administrator added (a proxy's, say), which the chroot's ca-certificates takes
# into its store as it would on this machine.
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
local_cas=()
for f in /usr/local/share/ca-certificates/*.crt; do [[ -f "$f" ]] && local_cas+=("$f"); done
if [[ ${#local_cas[@]} -gt 0 ]]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -L "${local_cas[@]}" "$root/usr/local/share/ca-certificates/"
fi
mount_in /proc -t proc proc
mount_in /sys --bind /sys
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
# Chromium's shared memory: a tmpfs of the chroot's own, not the machine's /dev/shm.
mount_in /dev/shm -t tmpfs -o mode=1777,size=2g shm

# Runs a command in the chroot with a minimal environment of its own.
cpus=()
[[ -n "${FRESH_CPUS:-}" ]] && cpus=(taskset -c "$FRESH_CPUS")
inside() {
    "${cpus[@]}" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        TERM="${TERM:-dumb}" LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$jobs" WEB_DEPS_JOBS="$jobs" \
        chroot "$root" /bin/bash -c "$1"
}

toolchain="g++ cmake make git python3"
trust=""
[[ "$mirror" == https:* || ${#local_cas[@]} -gt 0 ]] && trust=" ca-certificates"
step "install $toolchain$trust" "$logs/toolchain.log" \
    inside "apt-get update -q && apt-get install -y -q --no-install-recommends $toolchain$trust" || finish

# A clone of the commit, made from the repository's objects (not the working tree).
clone() {
    git clone --quiet --no-local --no-checkout "$repo" "$root/root/ironshift"
    git -C "$root/root/ironshift" fetch --quiet "$repo" "$commit" 2>/dev/null || true
    git -C "$root/root/ironshift" checkout --quiet --detach "$commit"
    git -C "$root/root/ironshift" remote remove origin
    git -C "$root/root/ironshift" log -1 --format=%H
}
step "clone $(git -C "$repo" rev-parse --short "$commit")" "$logs/clone.log" clone || finish

for s in $steps; do
    case "$s" in
        test) command="make test" ;;
        play) command="make play PLAY_FRAMES=$play_frames" ;;
        web) command="make web" ;;
        web-test) command="make web-test" ;;
    esac
    step "$command" "$logs/$s.log" inside "cd /root/ironshift && $command" || finish
done
finish
}
