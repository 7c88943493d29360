#!/usr/bin/env bash
# Renders the README's pictures of every window, offscreen, with a worked example typed in.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
shot=build/bin/zentorra-screenshots
out=docs/screenshots
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
"$shot" "$out/menu.png" banlian
"$shot" "$out/ban.png" ban h=120 a=20 m=10 'C1#0' 'C2#0' '计算!'
if [ -n "$(grep -l 'makeLianWindow(Program& program)' ui/lian.cpp)" ]; then
    "$shot" "$out/lian.png" lian h=500 b=250 ass=35 asss=35 m=100 'C1#0' 'C2#0' 'gk1!'
fi
