#!/usr/bin/env bash
# Installs what the build needs on Debian 12, and nothing when everything is already there. As a
# user who cannot become root, it names what is missing and the apt-get command to run, and fails.
# Usage: scripts/setup.sh [extra-package...]
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev libgtest-dev fonts-noto-cjk fonts-dejavu-core fonts-arphic-uming fonts-arphic-ukai fonts-wqy-microhei qt6-translations-l10n poppler-utils libqpdf-dev dpkg-dev "$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them as root, then run this again:" >&2
        echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
