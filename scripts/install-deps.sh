#!/usr/bin/env bash
# Installs the Debian packages Glyfana needs to build and run, skipping what is there; with
# --test also the tools the tests, fuzz targets, benchmarks and package check use.
# Usage: scripts/install-deps.sh [--test]
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-l10n-tools libgl-dev libharfbuzz-dev libdeflate-dev
  qt6-image-formats-plugins qt6-translations-l10n
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation
)
if [ "${1:-}" = --test ]; then
  packages+=(
    git clang clang-format
    libgtest-dev libgmock-dev libbenchmark-dev libpng-dev python3-pil
    dpkg-dev file binutils lintian appstream desktop-file-utils
  )
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
