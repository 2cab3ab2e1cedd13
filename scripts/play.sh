#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it. Extra arguments go to the game.
# With --web: builds the web version and serves it (default http://127.0.0.1:8080/sandscan.html); the arguments
# after --web are the address and port to serve on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ "${1:-}" = "--web" ]; then
  scripts/build-web.sh
  [ -f build/web/game/app/sandscan.html ] || { echo "play: no web build (emscripten missing)" >&2; exit 1; }
  exec node scripts/serve-web.mjs build/web/game/app "${2:-127.0.0.1}" "${3:-8080}"
fi
cmake --preset release
cmake --build --preset release --target sandscan
exec build/release/app/sandscan "$@"
