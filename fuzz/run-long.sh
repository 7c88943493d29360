#!/usr/bin/env bash
# Runs each fuzz target long, one after another on one core, and says how many executions each
# survived. The corpus grown by each run is kept in build-fuzz/long/<target>/ for the next run.
# Usage: fuzz/run-long.sh [runs-per-target] [target...]   (default 10000000, every target)
# FUZZ_BUILD_DIR names another build folder, so that two runs can go side by side on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10000000}
shift || true
dir=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DZENTORRA_FUZZ=ON -DZENTORRA_GUI=OFF -DZENTORRA_TESTS=OFF >/dev/null
cmake --build "$dir" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

status=0
for target in "${targets[@]}"; do
    mkdir -p "$dir/long/$target" "$dir/artifacts"
    inputs=("$dir/long/$target")
    for folder in "fuzz/corpus/$target" "fuzz/regressions/$target"; do
        [ -d "$folder" ] && inputs+=("$folder")
    done
    # A window's event script of 256 bytes holds a dozen events; longer ones only run slower.
    case $target in
        fuzz_slab | fuzz_beam | fuzz_tbeam | fuzz_shear) maxlen=256 ;;
        *) maxlen=4096 ;;
    esac
    logfile="$dir/long/$target.log"
    started=$(date +%s)
    source="$(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
    if [ -n "$(git status --porcelain -- core cli 2>/dev/null)" ]; then
        source="$source with uncommitted changes in core/ or cli/"
    fi
    if "$dir/bin/$target" -runs="$runs" -seed=1 -max_len=$maxlen -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$dir/artifacts/$target-" "${inputs[@]}" >"$logfile" 2>&1; then
        result="no finding"
    else
        result="FINDING (see $logfile and $dir/artifacts/)"
        status=1
    fi
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logfile" | tail -1)
    echo "$target: ${executed:-?} executions in $(( $(date +%s) - started )) s on $source, $result"
done
exit $status
