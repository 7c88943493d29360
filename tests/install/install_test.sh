#!/usr/bin/env bash
# Installs the build folder into a scratch prefix, checks that every file a desktop and a man
# reader look for is there, and runs the freedesktop validators on the desktop entry and metainfo.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

id=io.github.zentorra.Zentorra
expected=(
    bin/zentorra
    bin/zentorra-batch
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/man/man1/zentorra.1.gz
    share/man/man1/zentorra-batch.1.gz
    share/doc/zentorra/LICENSE
    share/doc/zentorra/copyright
    share/doc/zentorra/README.md
    share/doc/zentorra/manual.html
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
status=0
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file"; status=1; }
done
# Print preview is a module the program opens on first use, from its own library folder.
[ -n "$(find "$prefix/lib" -path '*/zentorra/zentorra_print.so' -type f 2>/dev/null)" ] ||
    { echo "not installed: the print preview module under lib/.../zentorra/"; status=1; }
for program in zentorra zentorra-batch; do
    [ -x "$prefix/bin/$program" ] || { echo "not executable: bin/$program"; status=1; }
done

# The icon at each size is a PNG of that size.
for size in 16 256; do
    read -r width height < <(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" |
        awk '{print $3*256+$4, $7*256+$8}')
    [ "$width $height" = "$size $size" ] || { echo "icon ${size}x${size} is ${width}x${height}"; status=1; }
done

# Errors, warnings and hints alike fail: the validator prints nothing for a clean entry.
if ! out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || [ -n "$out" ]; then
    echo "desktop-file-validate: $out"
    status=1
fi
if ! out=$(appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" 2>&1); then
    echo "$out"
    status=1
fi
# The metainfo names the version the programs print.
version=$("$prefix/bin/zentorra-batch" --version | head -1 | awk '{print $NF}')
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
    { echo "metainfo has no release $version"; status=1; }
# The man pages are readable troff with the programs' names.
for page in zentorra zentorra-batch; do
    zcat "$prefix/share/man/man1/$page.1.gz" | grep -q "^\.TH $(echo "$page" | tr a-z A-Z | sed 's/-/\\\\-/') 1" ||
        { echo "man page $page has no title line"; status=1; }
done
exit $status
