#!/usr/bin/env bash
# Installs the Debian packages Glyfana needs to build and run, skipping what is there; with
# --test also the tools the tests, fuzz targets, benchmarks and package check use, and the English,
# German and Japanese locales the tests are run under.
# Usage: scripts/install-deps.sh [--test]
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-l10n-tools libgl-dev libharfbuzz-dev libpolyclipping-dev zlib1g-dev libdeflate-dev
  qt6-image-formats-plugins qt6-translations-l10n
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation
)
if [ "${1:-}" = --test ]; then
  packages+=(
    git clang clang-format
    fonts-noto-color-emoji
    libgtest-dev libgmock-dev libbenchmark-dev qt6-svg-dev libpng-dev python3-pil
    dpkg-dev file binutils lintian appstream desktop-file-utils locales
    zsh fish
  )
fi

# Makes the locales the tests are run under, where the machine lacks them.
make_test_locales() {
  [ "${1:-}" = --test ] || return 0
  local name
  for name in en_US de_DE ja_JP; do
    locale -a 2>/dev/null | grep -qix "$name.utf-\?8" && continue
    $sudo localedef -i "$name" -c -f UTF-8 -A /usr/share/locale/locale.alias "$name.UTF-8"
  done
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
make_test_locales "${1:-}"
