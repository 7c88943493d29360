#!/usr/bin/env bash
# Installs what is missing, builds the desktop program and the batch command alone (Release, no
# tests) into build-release/ with the build's progress shown, and starts the program with the
# arguments given. scripts/test.sh builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build-release
if [ ! -f "$dir/build.ninja" ]; then
    echo "Configuring $dir/ (Release, without the tests)…"
    log=$(mktemp)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTORRA_TESTS=OFF >"$log" 2>&1 ||
        { cat "$log"; rm -f "$log"; echo "Configuring failed." >&2; exit 1; }
    rm -f "$log"
fi
echo "Building the program; ninja counts the steps [done/all]:"
cmake --build "$dir" --target zentorra zentorra-batch
exec "$dir/bin/zentorra" "$@"
