#!/usr/bin/env bash
# Cross-builds the calculations, the batch command and their tests for 64-bit Windows with
# MinGW-w64, runs the tests under Wine (no display needed), and runs every batch fixture there:
# each answer must be byte for byte the answer of the same command built for Linux, for the table
# as a file argument and on standard input, written to a file and into a pipe, as it is and with
# its line ends made CRLF and LF, and under a file name in Chinese; a GB18030 twin must answer as its
# UTF-8 original behind a byte-order mark (where Wine has no GB18030 converter, the Windows command
# must refuse it instead). Last it makes the installer zentorra-setup-VERSION.exe with NSIS, installs
# it silently under Wine, runs every fixture through the installed batch and uninstalls it silently,
# which must leave nothing behind. Everything it builds or caches, Wine's prefix included, stays in
# build-windows/. Quiet on success apart from one line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh g++-mingw-w64-x86-64-posix wine64 googletest nsis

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

# Without Windows' code page for GB18030 (Wine has none) the Windows command must refuse a table
# in it, in one line and with status 2, rather than misread it.
noConverter="zentorra-batch: the table is in GB18030, and this system has no converter for it"
windowsGb18030=yes
probe=$(printf 'm\n' | "$wine" "$windowsBatch" --encoding gb18030 slab 2>&1 >/dev/null) && probeStatus=0 || probeStatus=$?
[ "$probeStatus" = 2 ] && [ "$probe" = "$noConverter" ] && windowsGb18030=no

count=0
for input in tests/fixtures/batch_*.csv; do
    # A UTF-16 table is no text to turn into CRLF or LF lines; the native and web tests read it.
    case $input in *.expected.csv | *.utf16.csv) continue ;; esac
    base=$(basename "$input" .csv)
    # A GB18030 twin answers as its UTF-8 original, in UTF-8 behind a byte-order mark.
    calc=${base#batch_}
    calc=${calc%.gb18030}
    expected=$work/$base.expected
    case $base in
    *.gb18030)
        { printf '\xEF\xBB\xBF' && LC_ALL=C sed '1s/^\xEF\xBB\xBF//' "tests/fixtures/batch_$calc.expected.csv"; } >"$expected"
        gb=yes
        ;;
    *) cp "tests/fixtures/$base.expected.csv" "$expected"; gb=no ;;
    esac
    chinese=构件表_${base#batch_}.csv
    cp "$input" "$work/in/$base.csv"
    sed 's/\r*$/\r/' "$input" >"$work/in/$base.crlf.csv"
    sed 's/\r*$//' "$input" >"$work/in/$base.lf.csv"
    cp "$input" "$work/in/$chinese"
    for variant in "" .crlf .lf; do
        runBoth "$base$variant.csv" file "$calc" "$base$variant.csv"
        runBoth "$base$variant.pipe.csv" pipe "$calc" "$base$variant.csv"
    done
    runBoth "$base.chinese.csv" file "$calc" "$chinese"
    for system in linux windows; do
        [ $system = windows ] && [ $gb = yes ] && [ $windowsGb18030 = no ] && continue
        cmp -s "$work/$system/$base.csv" "$expected" ||
            { diff "$work/$system/$base.csv" "$expected" | head -20 >"$log" || true; fail "$base: the $system answer differs from the expected one."; }
    done
    if [ $gb = yes ] && [ $windowsGb18030 = no ]; then
        # Each way refused alike; the answers are then kept out of the comparison below.
        for answer in "$work/windows/$base".*csv; do
            [ "$(cat "$answer.status")" = 2 ] && [ "$(cat "$answer.err")" = "$noConverter" ] && [ ! -s "$answer" ] ||
                { cat "$answer.err" >"$log"; fail "$(basename "$answer"): without a GB18030 converter Windows did not refuse it in one line with status 2."; }
            rm -f "$answer"* "$work/linux/$(basename "$answer")"*
        done
    fi
    count=$((count + 1))
done
runBoth help.txt file --help ""
runBoth missing.csv file slab "没有这个表.csv"
if ! diff -r "$work/linux" "$work/windows" >"$log"; then
    head -40 "$log" >"$log.head" && mv "$log.head" "$log"
    fail "Windows and Linux answers differ (above; $work keeps both)."
fi
# The installer, from a `cmake --install` of the Windows build; the browser edition goes in when
# its install rules put one in the stage.
stage=$dir/stage
rm -rf "$stage"
cmake --install "$dir/windows" --prefix "$stage" >"$log" 2>&1 || fail "installing the Windows build into a stage failed."
version=$("$linuxBatch" --version | head -1 | awk '{print $NF}')
fileVersion=$version
while [ "$(tr -cd . <<<"$fileVersion" | wc -c)" -lt 3 ]; do fileVersion=$fileVersion.0; done
web=()
[ -f "$stage/web/index.html" ] && web=(-DWEB=1)
setup=$dir/zentorra-setup-$version.exe
makensis -V2 -DVERSION="$version" -DFILE_VERSION="$fileVersion" -DSTAGE="$stage" -DOUTFILE="$setup" "${web[@]}" \
    "$root/packaging/windows/zentorra.nsi" >"$log" 2>&1 || fail "makensis could not make the installer."

uninstallKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentorra'
leftovers() { # what of Zentorra is in the prefix's program folders and Start menu
    find "$WINEPREFIX/drive_c/users" \( -ipath '*/AppData/Local/Programs/Zentorra*' -o -ipath '*/Start Menu/*Zentorra*' \) \
        2>/dev/null | sort
}
[ -z "$(leftovers)" ] || { leftovers >"$log"; fail "Zentorra is in Wine's prefix before the installer ran."; }
"$wine" "$setup" /S >"$log" 2>&1 || fail "the silent install failed."
installed=$(find "$WINEPREFIX/drive_c/users" -ipath '*/AppData/Local/Programs/Zentorra' -type d | head -1)
for file in zentorra-batch.exe uninstall.exe doc/manual.html doc/README.md doc/LICENSE; do
    [ -f "$installed/$file" ] || { leftovers >"$log"; fail "the installer did not install $file."; }
done
leftovers | grep -q 'Start Menu/Programs/Zentorra/.*\.lnk$' || { leftovers >"$log"; fail "the installer made no Start-menu entry."; }
"$wine" reg query "$uninstallKey" >/dev/null 2>&1 || fail "the installer did not register its uninstaller."
for input in tests/fixtures/batch_*.csv; do
    case $input in *.expected.csv | *.utf16.csv) continue ;; *.gb18030.csv) [ $windowsGb18030 = yes ] || continue ;; esac
    base=$(basename "$input" .csv)
    calc=${base#batch_}
    calc=${calc%.gb18030}
    (cd "$work/in" && "$wine" "$installed/zentorra-batch.exe" "$calc" "$base.csv" >"$work/installed.csv" 2>"$log") ||
        fail "$base: the installed batch failed."
    cmp -s "$work/installed.csv" "$work/$base.expected" || fail "$base: the installed batch answers otherwise."
done
"$wine" "$installed/uninstall.exe" /S >"$log" 2>&1 || fail "the silent uninstall failed."
# The uninstaller runs on from a copy of itself in the temporary folder.
for _ in $(seq 60); do
    [ -z "$(leftovers)" ] && break
    sleep 0.5
done
[ -z "$(leftovers)" ] || { leftovers >"$log"; fail "the uninstaller left these behind."; }
! "$wine" reg query "$uninstallKey" >/dev/null 2>&1 || fail "the uninstaller left its registry key."

echo "windows-check: core and batch tests passed under Wine; $count batch fixtures, each seven ways," \
    "byte-identical to Linux; $(basename "$setup") installed, ran them and uninstalled cleanly" \
    "(built in ${built}s, $((SECONDS - started))s in all)"
[ $windowsGb18030 = yes ] ||
    echo "windows-check: GB18030 tables not checked on Windows: this Windows (Wine) has no converter for them" \
        "(code page 54936); its batch refuses them as it should"
