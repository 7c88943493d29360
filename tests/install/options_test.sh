#!/usr/bin/env bash
# --help and --version of both programs answer on standard output and exit 0 without any display;
# the desktop program without a display, or with one that cannot be reached, says so in one line
# and exits 1.
# Usage: options_test.sh BIN_DIR VERSION
set -uo pipefail
bin=$1
version=$2
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
status=0

# program | option | the first line of the answer
cases=(
    "zentorra|--help|Usage: zentorra [OPTION]... [FILE]..."
    "zentorra|--version|zentorra (Zentorra) VERSION"
    "zentorra-batch|--help|zentorra-batch - design a whole table of members with the calculations of the windows"
    "zentorra-batch|--version|zentorra-batch (Zentorra) VERSION"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r program option first <<<"$entry"
    first=${first/VERSION/$version}
    out=$(timeout 10 "${nodisplay[@]}" "$bin/$program" "$option" 2>"$errors")
    code=$?
    err=$(cat "$errors")
    if [ $code -ne 0 ] || [ -n "$err" ] || [ "$(head -1 <<<"$out")" != "$first" ]; then
        echo "$program $option: exit $code, first line \"$(head -1 <<<"$out")\", errors \"$err\""
        status=1
    fi
done

# display | the one line on standard error
displays=(
    "|zentorra: no display found (DISPLAY is not set); start it in a desktop session."
    ":87|zentorra: cannot open the display \":87\"; start it in a desktop session."
)
for entry in "${displays[@]}"; do
    IFS='|' read -r display expected <<<"$entry"
    if [ -n "$display" ]; then
        err=$(timeout 10 "${nodisplay[@]}" DISPLAY="$display" "$bin/zentorra" 2>&1 >/dev/null)
    else
        err=$(timeout 10 "${nodisplay[@]}" "$bin/zentorra" 2>&1 >/dev/null)
    fi
    code=$?
    if [ $code -ne 1 ] || [ "$err" != "$expected" ]; then
        echo "DISPLAY=\"$display\": exit $code, said \"$err\""
        status=1
    fi
done
exit $status
