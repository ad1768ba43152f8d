#!/usr/bin/env bash
# Sets up a fresh Debian/Ubuntu machine, builds Glyfana and starts it. The windows need a
# graphical session: without a display the program says so in one line and exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target glyfana glyfana-render
exec build/release/src/ui/glyfana "$@"
