#!/usr/bin/env bash
# Builds every test, the windows' too, with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them, the windows offscreen. Any sanitizer report fails the run, also one
# from a program a test starts: every report is written to a file, and the run fails when any
# file appears. Quiet on success apart from one line.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-asan
log=$(mktemp)
trap 'rm -f "$log"' EXIT

if ! { cmake -S . -B "$dir" -G Ninja -DZENTORRA_SANITIZE=address,undefined -DZENTORRA_GUI=ON \
        -DZENTORRA_TESTS=ON -DZENTORRA_WEB=OFF && cmake --build "$dir"; } >"$log" 2>&1; then
    cat "$log"
    echo "sanitize: the build failed." >&2
    exit 1
fi

reports="$PWD/$dir/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"

export QT_QPA_PLATFORM=offscreen
ok=true
ctest --test-dir "$dir" --output-on-failure --timeout 600 >"$log" 2>&1 || ok=false
if compgen -G "$reports/*" >/dev/null; then
    ok=false
fi
if ! $ok; then
    cat "$log"
    for report in "$reports"/*; do
        [ -e "$report" ] && { echo "---- $report"; cat "$report"; }
    done
    echo "sanitize: failures or sanitizer reports (above)." >&2
    exit 1
fi
echo "sanitize: $(grep -E 'tests passed' "$log" | head -1), no sanitizer report"
