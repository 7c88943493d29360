#!/usr/bin/env bash
# Two builds of zentorra-batch against each other, per calculation, on the worked-example table and
# a realistic random table (designs that go through, a fault put into 1 % of the rows): checks that
# both answer the same bytes, then runs them in turn PAIRS times on one thread and prints the median
# CPU time per row of each and the median of the pairs' ratios B/A, which the load of a shared
# machine disturbs least; with --instructions also the instructions per row callgrind counts (the
# count on 20,000 rows less that on 10,000, over 10,000).
#
#   bench/paired.sh [--instructions] BUILD_A BUILD_B [ROWS [PAIRS]]
#   (each BUILD a Release build with -DZENTORRA_BENCH=ON, or a folder holding its bin/)
set -euo pipefail
instructions=false
if [[ ${1:-} == --instructions ]]; then
    instructions=true
    shift
fi
a=$1/bin
b=$2/bin
rows=${3:-1000000}
pairs=${4:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/measure.sh"

median() {
    sort -g | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}

printf "%s rows per table, %s pairs; load average before: %s\n" "$rows" "$pairs" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-11s %-9s %10s %10s %8s %8s %8s" calc table "A ns/row" "B ns/row" "B/A" "B/A min" "B/A max"
$instructions && printf " %10s %10s %7s" "A ins/row" "B ins/row" "B/A"
printf "\n"
for calc in slab beam beam-given flange tbeam shear; do
    for kind in worked realistic; do
        table=$work/$calc-$kind.csv
        "$a/batch_bench" "--write-$( [[ $kind == worked ]] && echo table || echo realistic-table)" "$calc" "$rows" >"$table"
        "$a/zentorra-batch" -j 1 "$calc" "$table" >"$work/a.out"
        "$b/zentorra-batch" -j 1 "$calc" "$table" >"$work/b.out"
        if ! cmp -s "$work/a.out" "$work/b.out"; then
            echo "$calc $kind: the answers differ" >&2
            exit 1
        fi
        : >"$work/ta"
        : >"$work/tb"
        : >"$work/ratio"
        for ((i = 0; i < pairs; i++)); do
            ta=$(cpu_seconds "$a/zentorra-batch" -j 1 "$calc" "$table")
            tb=$(cpu_seconds "$b/zentorra-batch" -j 1 "$calc" "$table")
            echo "$ta" >>"$work/ta"
            echo "$tb" >>"$work/tb"
            awk -v x="$ta" -v y="$tb" 'BEGIN{print (x > 0 ? y / x : 0)}' >>"$work/ratio"
        done
        ma=$(median <"$work/ta")
        mb=$(median <"$work/tb")
        mr=$(median <"$work/ratio")
        lo=$(sort -g "$work/ratio" | head -1)
        hi=$(sort -g "$work/ratio" | tail -1)
        awk -v c="$calc" -v k="$kind" -v x="$ma" -v y="$mb" -v r="$mr" -v lo="$lo" -v hi="$hi" -v n="$rows" \
            'BEGIN{printf "%-11s %-9s %10.0f %10.0f %8.3f %8.3f %8.3f", c, k, x*1e9/n, y*1e9/n, r, lo, hi}'
        if $instructions; then
            ia=$(instructions_per_row 10000 "$table" "$a/zentorra-batch" -j 1 "$calc")
            ib=$(instructions_per_row 10000 "$table" "$b/zentorra-batch" -j 1 "$calc")
            awk -v x="$ia" -v y="$ib" 'BEGIN{printf " %10d %10d %7.3f", x, y, y/x}'
        fi
        printf "\n"
        rm -f "$table"
    done
done
printf "load average after: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
