#!/usr/bin/env bash
# Each calculation of zentorra-batch against its floor program (floor.cpp), in one run on the
# same tables: the worked-example table and a random table with faulting rows. Checks that both
# answers are the same bytes, then prints the CPU time per row of each and their ratio (the best
# of REPEAT runs), and with --instructions the instructions per row counted by callgrind, which
# other work on the machine does not disturb. A floor without the checks and bars columns is
# compared on the columns it writes, and its line marked.
#
#   bench/floor_ratio.sh [--instructions] [BUILD_DIR [ROWS [REPEAT]]]
#   (BUILD_DIR: a Release build with -DZENTORRA_BENCH=ON, build-bench by default)
#   BATCH_ARGS="-j 1" bench/floor_ratio.sh     extra arguments for zentorra-batch
set -euo pipefail
cd "$(dirname "$0")/.."
instructions=false
if [[ ${1:-} == --instructions ]]; then
    instructions=true
    shift
fi
build=${1:-build-bench}
rows=${2:-1000000}
repeat=${3:-3}
bin=$build/bin
read -r -a batch_args <<<"${BATCH_ARGS:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/measure.sh

# Best CPU seconds (user + system) of REPEAT runs of a command writing to /dev/null.
best_cpu_seconds() {
    local best=""
    for ((i = 0; i < repeat; i++)); do
        local t
        t=$(cpu_seconds "$@")
        if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a < b)}'; then best=$t; fi
    done
    echo "$best"
}

printf "%s rows per table, best of %s; load average before: %s\n" "$rows" "$repeat" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-11s %-7s %12s %12s %7s" calc table "batch ns/row" "floor ns/row" ratio
$instructions && printf " %12s %12s %7s" "batch ins/row" "floor ins/row" ratio
printf "\n"
for calc in slab beam beam-given flange tbeam shear; do
    for kind in worked random; do
        table=$work/$calc-$kind.csv
        if [[ $kind == worked ]]; then
            "$bin/batch_bench" --write-table "$calc" "$rows" >"$table"
        else
            "$bin/batch_bench" --write-random-table "$calc" "$rows" >"$table"
        fi
        "$bin/zentorra-batch" "${batch_args[@]}" "$calc" "$table" >"$work/batch.out"
        "$bin/batch_floor" "$calc" "$table" >"$work/floor.out"
        # A floor that writes no checks and bars yet is compared on the columns it writes, and
        # marked: the batch does more for its row than that floor.
        mark=""
        if ! cmp -s "$work/batch.out" "$work/floor.out"; then
            if ! python3 - "$work/batch.out" "$work/floor.out" <<'PY'; then
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as b, open(sys.argv[2], newline="", encoding="utf-8") as f:
    floor_rows = csv.reader(f)
    batch_rows = csv.reader(b)
    width = None
    for floor_row in floor_rows:
        batch_row = next(batch_rows, None)
        width = width or len(floor_row)
        if batch_row is None or batch_row[:width] != floor_row:
            sys.exit(1)
    sys.exit(1 if next(batch_rows, None) is not None else 0)
PY
                echo "$calc $kind: the floor's answer differs from the batch's:" >&2
                cmp "$work/batch.out" "$work/floor.out" >&2 || true
                exit 1
            fi
            mark=" *"
        fi
        batch=$(best_cpu_seconds "$bin/zentorra-batch" "${batch_args[@]}" "$calc" "$table")
        floor=$(best_cpu_seconds "$bin/batch_floor" "$calc" "$table")
        awk -v c="$calc" -v k="$kind" -v b="$batch" -v f="$floor" -v n="$rows" \
            'BEGIN{printf "%-11s %-7s %12.0f %12.0f %7.2f", c, k, b*1e9/n, f*1e9/n, (f > 0 ? b/f : 0)}'
        if $instructions; then
            bi=$(instructions_per_row 20000 "$table" "$bin/zentorra-batch" "${batch_args[@]}" "$calc")
            fi=$(instructions_per_row 20000 "$table" "$bin/batch_floor" "$calc")
            awk -v b="$bi" -v f="$fi" 'BEGIN{printf " %12d %12d %7.2f", b, f, b/f}'
        fi
        printf "%s\n" "$mark"
        rm -f "$table"
    done
done
printf "load average after: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf "*: the floor writes no checks and bars for this calculation; compared on its own columns\n"
