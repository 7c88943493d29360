#!/usr/bin/env bash
# Cross-builds the calculations, the batch command and their tests for 64-bit Windows with
# MinGW-w64, runs the tests under Wine (no display needed), and runs every batch fixture there:
# each answer must be byte for byte the answer of the same command built for Linux, for the table
# as a file argument and on standard input, written to a file and into a pipe, as it is and with
# its line ends made CRLF and LF, and under a file name in Chinese. Everything it builds or caches, Wine's prefix
# included, stays in build-windows/. Quiet on success apart from one line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh g++-mingw-w64-x86-64-posix wine64 googletest

dir=$root/build-windows
mkdir -p "$dir"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
started=$SECONDS
# Nothing cached outside the build folder.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER

fail() {
    cat "$log"
    echo "windows-check: $1" >&2
    exit 1
}

toolchain=$root/cmake/mingw-w64-x86_64.cmake
gtest=$dir/gtest
# GoogleTest from Debian's sources, built with the same compiler as the tests that link it.
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    { cmake -S /usr/src/googletest -B "$dir/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$gtest" &&
        cmake --build "$dir/googletest" && cmake --install "$dir/googletest"; } >"$log" 2>&1 ||
        fail "building GoogleTest failed."
fi

# Tests are listed when ctest runs, not while building: the build never needs Wine.
{ cmake -S . -B "$dir/windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$gtest" -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
    -DZENTORRA_GUI=OFF -DZENTORRA_TESTS=ON &&
    cmake --build "$dir/windows" --target zentorra-batch core_tests batch_tests; } >"$log" 2>&1 ||
    fail "the Windows build failed."
# The Linux answers come from the same sources built natively.
{ cmake -S . -B "$dir/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTORRA_GUI=OFF -DZENTORRA_TESTS=OFF &&
    cmake --build "$dir/linux" --target zentorra-batch; } >"$log" 2>&1 ||
    fail "the Linux build of the batch command failed."
built=$((SECONDS - started))

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# No Mono, no Gecko and no desktop menu entries: nothing is fetched or written outside the prefix.
export WINEPREFIX=$dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
# One server for all the runs below, so each program starts in a fraction of a second; stopping
# it saves the prefix's registry for the next check. One left from an interrupted check serves too.
"$wineserver" -p 2>/dev/null || true
trap 'rm -f "$log"; "$wineserver" -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/.update-timestamp" ]; then
    "$wine" wineboot -i >"$log" 2>&1 || fail "Wine could not set up its prefix."
fi

for tests in core_tests batch_tests; do
    "$wine" "$dir/windows/bin/$tests.exe" --gtest_brief=1 >"$log" 2>&1 || fail "$tests failed under Wine."
done

# The fixtures, each run in every way on both systems from a folder of inputs, with relative
# names so that the messages name the same file.
work=$dir/fixtures
rm -rf "$work"
mkdir -p "$work/in" "$work/linux" "$work/windows"
windowsBatch=$dir/windows/bin/zentorra-batch.exe
linuxBatch=$dir/linux/bin/zentorra-batch
runBoth() { # NAME HOW CALC FILE: runs one table both ways, keeping output, errors and status
    local name=$1 how=$2 calc=$3 file=$4 system
    for system in linux windows; do
        local out=$work/$system/$name
        local run=("$linuxBatch")
        [ $system = windows ] && run=("$wine" "$windowsBatch")
        local status=0
        case $how in
        file) (cd "$work/in" && "${run[@]}" "$calc" "$file" >"$out" 2>"$out.err") || status=$? ;;
        pipe) (cd "$work/in" && "${run[@]}" "$calc" <"$file" 2>"$out.err" | cat >"$out") || status=$? ;;
        esac
        echo "$status" >"$out.status"
    done
}

count=0
for input in tests/fixtures/batch_*.csv; do
    case $input in *.expected.csv) continue ;; esac
    base=$(basename "$input" .csv)
    calc=${base#batch_}
    cp "$input" "$work/in/$base.csv"
    sed 's/\r*$/\r/' "$input" >"$work/in/$base.crlf.csv"
    sed 's/\r*$//' "$input" >"$work/in/$base.lf.csv"
    cp "$input" "$work/in/构件表_$calc.csv"
    for variant in "" .crlf .lf; do
        runBoth "$base$variant.csv" file "$calc" "$base$variant.csv"
        runBoth "$base$variant.pipe.csv" pipe "$calc" "$base$variant.csv"
    done
    runBoth "$base.chinese.csv" file "$calc" "构件表_$calc.csv"
    cmp -s "$work/windows/$base.csv" "tests/fixtures/$base.expected.csv" ||
        { diff "$work/windows/$base.csv" "tests/fixtures/$base.expected.csv" | head -20 >"$log"; fail "$base: the Windows answer differs from $base.expected.csv."; }
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no batch fixture found."
runBoth help.txt file --help ""
runBoth missing.csv file slab "没有这个表.csv"
if ! diff -r "$work/linux" "$work/windows" >"$log"; then
    head -40 "$log" >"$log.head" && mv "$log.head" "$log"
    fail "Windows and Linux answers differ (above; $work keeps both)."
fi
echo "windows-check: core and batch tests passed under Wine; $count batch fixtures, each seven ways," \
    "byte-identical to Linux (built in ${built}s, $((SECONDS - started))s in all)"
