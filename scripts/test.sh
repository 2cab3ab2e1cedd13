#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and the web version, and runs every test (unit, scenario,
# windowed smoke and the browser test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset debug
cmake --build --preset debug
scripts/build-web.sh
scripts/with-display.sh ctest --preset debug "$@"
