# Shell functions the bench scripts share; sourced, with $work a scratch folder of the caller's.

# CPU seconds (user + system) of one run of a command writing to /dev/null.
cpu_seconds() {
    /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null
    awk '{printf "%.3f", $1 + $2}' "$work/time"
}

# Instructions per row: callgrind's count on 2N rows of TABLE less that on N rows, over N, which
# takes the program's start and end out of the figure.
#   instructions_per_row N TABLE COMMAND [ARG ...]   (the table's file is the last argument)
instructions_per_row() {
    local n=$1 table=$2
    shift 2
    local small=$work/small.csv big=$work/big.csv
    head -n $((n + 1)) "$table" >"$small"
    head -n $((2 * n + 1)) "$table" >"$big"
    local x y
    x=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" "$small" 2>&1 >/dev/null | awk '/Collected/{print $NF}')
    y=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" "$big" 2>&1 >/dev/null | awk '/Collected/{print $NF}')
    echo $(((y - x) / n))
}
