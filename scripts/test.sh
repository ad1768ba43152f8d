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

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset asan-ubsan >/dev/null
cmake --build --preset asan-ubsan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan-ubsan -j "$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers
ASAN_OPTIONS=detect_leaks=0 ctest --preset fuzz -j "$jobs"
