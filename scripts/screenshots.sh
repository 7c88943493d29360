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
"$shot" "$out/lian.png" lian h=500 b=250 ass=35 asss=35 m=250 'C1#0' 'C2#0' 'gk1!'
"$shot" "$out/tt.png" tt h=600 asss=35 b=250 hf=80 l=6000 ass=35 m=500 bf=600 'C1#1' 'C2#1' 'Command2!'
"$shot" "$out/xzm.png" xzm b=250 h=500 hf=0 ass=35 asb=0 a=0 'c1#0' 'C3#0' 'c5#1' 'c4#0' v=150 'js1!'
# The first page of a calculation sheet (after the cover and the contents), from the PDF book the
# batch command writes.
sheets=$(mktemp -d)
trap 'rm -rf "$sheets"' EXIT
printf 'project,member,h,b,ass,asss,m,C1,C2\n某水闸工程,L-1,500,250,35,35,250,C20,I\n' >"$sheets/beam.csv"
build/bin/zentorra-batch beam "$sheets/beam.csv" --sheets "$sheets/beam.pdf" >/dev/null
pdftoppm -png -r 80 -f 3 -l 3 -singlefile "$sheets/beam.pdf" "$out/sheet"
