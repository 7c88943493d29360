#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each one for a short, fixed number of
# runs over its seed corpus and its kept regressions. Quiet on success apart from one line;
# prints everything and fails on any finding.
# Usage: scripts/fuzz-smoke.sh [runs-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10000}
dir=build-fuzz
log=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$log" "$work"' EXIT

if ! { CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DZENTORRA_FUZZ=ON -DZENTORRA_GUI=OFF \
        -DZENTORRA_TESTS=OFF -DZENTORRA_WEB=OFF && cmake --build "$dir"; } >"$log" 2>&1; then
    cat "$log"
    echo "fuzz smoke: the build failed." >&2
    exit 1
fi

targets=()
for source in fuzz/*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done

failed=()
for target in "${targets[@]}"; do
    # New inputs go to a scratch folder, so that the seed corpus in the tree stays as it is.
    mkdir -p "$work/$target"
    inputs=("$work/$target")
    for folder in "fuzz/corpus/$target" "fuzz/regressions/$target"; do
        [ -d "$folder" ] && inputs+=("$folder")
    done
    if ! "$dir/bin/$target" -runs="$runs" -seed=1 -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$work/$target-" "${inputs[@]}" >"$work/$target.log" 2>&1; then
        failed+=("$target")
        cat "$work/$target.log"
        for artifact in "$work/$target"-*; do
            [ -e "$artifact" ] && echo "input that failed: $artifact (copied to $dir/$(basename "$artifact"))" \
                && cp "$artifact" "$dir/"
        done
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz smoke: findings in ${failed[*]}" >&2
    exit 1
fi
echo "fuzz smoke: ${#targets[@]} targets, $runs runs each, no finding"
