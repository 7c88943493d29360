#!/usr/bin/env bash
# Installs what the build needs on Debian 12, and nothing when everything is already there.
# Usage: scripts/setup.sh [extra-package...]
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev libgtest-dev fonts-arphic-uming fonts-arphic-ukai poppler-utils "$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
