#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the windows offscreen, no display needed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)" >"$log" 2>&1; then
    grep -E 'tests passed|Total Test time' "$log"
else
    cat "$log"
    exit 1
fi
