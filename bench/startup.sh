#!/bin/sh
# Exec to the menu mapped and to its first frame: the program against the bare Qt program
# (startup_bare.cpp), started in turns under one Xvfb of their own; then against the bare program
# that places its controls unmeasured and so loads its font only after its window has mapped.
#   bench/startup.sh [--instructions] [BUILD_DIR] [ROUNDS]
# BUILD_DIR is a Release build with ZENTORRA_BENCH=ON (default build-release); ROUNDS pairs
# (default 21). Prints every pair and the medians; the last two columns are the ratios, wall and
# CPU, pair by pair. STARTUP_MAP_ONLY=1 leaves the probe out, so that nothing is preloaded.
# With --instructions, each program runs once under callgrind up to its first frame instead, and
# the instructions it ran are printed: a figure that other work on the machine does not move.
set -eu

instructions=false
if [ "${1:-}" = --instructions ]; then
    instructions=true
    shift
fi
build=${1:-build-release}
rounds=${2:-21}
for file in "$build/bin/zentorra" "$build/bin/startup_bare" "$build/bin/startup_bare_unmeasured" "$build/bin/startup_timer" "$build/bench/libstartup_probe.so"; do
    if [ ! -e "$file" ]; then
        echo "startup.sh: $file is missing; build zentorra, startup_bare, startup_bare_unmeasured, startup_timer and startup_probe" >&2
        exit 1
    fi
done
frame="--frame $(realpath "$build/bench/libstartup_probe.so")"
[ "${STARTUP_MAP_ONLY:-0}" = 1 ] && frame=

# Xvfb picks a free display and writes its number on the pipe once it takes connections.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT INT TERM
read -r display <"$fifo"

# A desktop session has a message bus; without one each program would spend its start trying to
# launch one.
session=
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    session="dbus-run-session --"
fi

if $instructions; then
    probe=$(realpath "$build/bench/libstartup_probe.so")
    for program in zentorra startup_bare startup_bare_unmeasured; do
        # shellcheck disable=SC2086
        count=$(DISPLAY=":$display" STARTUP_PROBE_EXIT=1 LD_PRELOAD="$probe" $session valgrind --tool=callgrind \
            --callgrind-out-file=/dev/null "$build/bin/$program" 2>&1 | sed -n 's/.*Collected : //p' | tail -n 1)
        echo "$program: $count instructions from exec to the first frame"
    done
    exit 0
fi

timer() {
    # shellcheck disable=SC2086
    DISPLAY=":$display" $session "$build/bin/startup_timer" $frame "$@"
}
echo "The program against the bare window that sizes its controls to the face:"
timer 1 "$build/bin/zentorra" "$build/bin/startup_bare" >/dev/null 2>&1 || true # a warm disk cache for both
timer "$rounds" "$build/bin/zentorra" "$build/bin/startup_bare"
echo
echo "The program against the bare window with its controls placed unmeasured:"
timer "$rounds" "$build/bin/zentorra" "$build/bin/startup_bare_unmeasured"
