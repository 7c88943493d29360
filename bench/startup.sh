#!/bin/sh
# Exec to the menu mapped: the program against the bare Qt program, started in turns under one
# Xvfb of their own.
#   bench/startup.sh [BUILD_DIR] [ROUNDS]
# BUILD_DIR is a Release build with ZENTORRA_BENCH=ON (default build-release); ROUNDS pairs
# (default 21). Prints every pair and the medians; the last column pair is the ratio, wall and CPU.
set -eu

build=${1:-build-release}
rounds=${2:-21}
for program in "$build/bin/zentorra" "$build/bin/startup_bare" "$build/bin/startup_timer"; do
    if [ ! -x "$program" ]; then
        echo "startup.sh: $program is missing; build the targets zentorra, startup_bare and startup_timer" >&2
        exit 1
    fi
done

# Xvfb picks a free display and writes its number on the pipe once it takes connections.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT INT TERM
read -r display <"$fifo"

# One start of each first, so that neither pays for a cold disk cache in the figures.
DISPLAY=":$display" "$build/bin/startup_timer" 1 "$build/bin/zentorra" "$build/bin/startup_bare" >/dev/null
DISPLAY=":$display" "$build/bin/startup_timer" "$rounds" "$build/bin/zentorra" "$build/bin/startup_bare"
