#!/usr/bin/env bash
# zentorra-batch on one thread and on every processor, on tables of growing length: elapsed time,
# CPU time and peak memory of each run, the speed-up of the threads over one, and the load average
# of the machine around each run (other work on the machine takes processors from the threads).
# Each line is the fastest of REPEAT runs (3 by default), as other work only ever slows one down.
#
#   bench/scaling.sh [BUILD_DIR [CALC [ROWS...]]]
#   REPEAT=5 bench/scaling.sh ...
#   (BUILD_DIR: a Release build with -DZENTORRA_BENCH=ON, build-bench by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
calc=${2:-slab}
shift $(($# > 2 ? 2 : $#))
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(10000 100000 1000000 10000000)
bin=$build/bin
jobs=$(nproc)
repeat=${REPEAT:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf "%s on 1 and %s threads (%s processors)\n" "$calc" "$jobs" "$(nproc)"
printf "%10s %4s %10s %8s %8s %10s %9s %s\n" rows -j "elapsed s" "user s" "sys s" "peak KB" "speed-up" "load before/after"
for rows in "${sizes[@]}"; do
    "$build/bin/batch_bench" --write-table "$calc" "$rows" >"$work/table.csv"
    one=""
    for j in 1 "$jobs"; do
        before=$(cut -d' ' -f1 /proc/loadavg)
        elapsed=""
        for ((i = 0; i < repeat; i++)); do
            /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$bin/zentorra-batch" -j "$j" "$calc" "$work/table.csv" >"$work/out-$j.csv"
            read -r e u s p <"$work/time"
            if [[ -z $elapsed ]] || awk -v a="$e" -v b="$elapsed" 'BEGIN{exit !(a < b)}'; then
                elapsed=$e user=$u sys=$s peak=$p
            fi
        done
        after=$(cut -d' ' -f1 /proc/loadavg)
        [[ -n $one ]] || one=$elapsed
        speedup=$(awk -v a="$one" -v b="$elapsed" 'BEGIN{printf "%.2f", (b > 0 ? a / b : 0)}')
        printf "%10s %4s %10s %8s %8s %10s %9s %s/%s\n" "$rows" "$j" "$elapsed" "$user" "$sys" "$peak" "$speedup" "$before" "$after"
    done
    cmp -s "$work/out-1.csv" "$work/out-$jobs.csv" || { echo "the answers on 1 and $jobs threads differ" >&2; exit 1; }
done
