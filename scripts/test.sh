#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and runs every test (unit, scenario and windowed smoke).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset debug
cmake --build --preset debug
scripts/with-display.sh ctest --preset debug "$@"
