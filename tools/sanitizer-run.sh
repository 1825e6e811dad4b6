#!/bin/sh
# Runs one test program of the sanitizer build (CMake runs every test through it there).
#
# LeakSanitizer checks for leaks at exit by stopping every thread from a tracer thread. Under load,
# with a GL driver loaded, that tracer has been seen to crash ("Tracer caught signal 11") after
# every test in the program had passed, which fails a run that found nothing. Such a run, and only
# such a run, is made once more; any other failure stands as it is.
log=$(mktemp "${TMPDIR:-/tmp}/sanitizer-run.XXXXXX") || exit 1
"$@" >"$log" 2>&1
status=$?
cat "$log"
if [ "$status" -ne 0 ] && grep -q "Tracer caught signal" "$log"; then
    echo "sanitizer-run: the leak checker's tracer crashed at exit; running once more"
    "$@"
    status=$?
fi
rm -f "$log"
exit "$status"
