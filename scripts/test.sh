#!/usr/bin/env bash
# Sets up a fresh Debian/Ubuntu machine, builds Glyfana and runs every test: the release build
# (with the package check: the .deb through lintian and the desktop validators), the
# AddressSanitizer/UndefinedBehaviorSanitizer build, and the fuzz targets' seed corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# Every source file is kept in the project's clang-format layout.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# The tests run with a home folder of their own that must stay empty: each test program makes its
# own and nothing may reach the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
run_tests() {
  HOME=$home XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME= XDG_STATE_HOME= "$@"
  if [ -n "$(ls -A "$home")" ]; then
    echo "the tests wrote into the home folder:"
    find "$home" -mindepth 1
    exit 1
  fi
}

# The release build with CMake's default generator, its tests under an English locale; the
# sanitizer build with Ninja, its tests under a Japanese one. The tests fix their own locale, so
# both must pass alike.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
LANG=en_US.UTF-8 LANGUAGE=en_US:en run_tests ctest --preset release -j "$jobs"

cmake --preset asan-ubsan >/dev/null
cmake --build --preset asan-ubsan -j "$jobs"
LANG=ja_JP.UTF-8 LANGUAGE=ja run_tests env ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --preset asan-ubsan -j "$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers
ASAN_OPTIONS=detect_leaks=0 ctest --preset fuzz -j "$jobs"
