#!/usr/bin/env bash
# Sets up a fresh Debian/Ubuntu machine, builds Glyfana and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target glyfana glyfana-render
exec build/release/src/ui/glyfana "$@"
