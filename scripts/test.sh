#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the windows offscreen (no display
# needed), then every test again, the windows included, under the address and undefined-behaviour
# sanitizers, then a short run of every fuzz target; with ZENTORRA_WINDOWS_CHECK=1, last the
# Windows build of the calculations and the batch command under Wine (scripts/windows-check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# Beyond the program's own needs: the sanitizer and fuzz compilers, the package checks, and the
# browser edition's toolchain, Node and Chromium.
scripts/setup.sh clang libclang-rt-14-dev desktop-file-utils appstream \
    clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 libfast-float-dev zlib1g-dev \
    nodejs chromium
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)" >"$log" 2>&1; then
    echo "tests: $(grep -E 'tests passed' "$log")"
else
    cat "$log"
    exit 1
fi
scripts/sanitize.sh
scripts/fuzz-smoke.sh
if [ "${ZENTORRA_WINDOWS_CHECK:-0}" = 1 ]; then
    scripts/windows-check.sh
fi
