#!/usr/bin/env bash
# Builds the web version (WebAssembly) into build/web/game/app: sandscan.html, .js, .wasm and .data.
# Its libraries are built first from Debian's sources and kept in build/web/third-party for later runs.
# Without emscripten it says so and stops with status 0, so that the test run goes on without it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v emcc >/dev/null; then
  echo "web build: skipped: emscripten is not installed (scripts/setup.sh installs it)"
  exit 0
fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
start=$(date +%s)
scripts/web-deps.sh build/web/third-party
cmake --preset web >/dev/null
cmake --build --preset web
out=build/web/game/app
gzipped=$(cat "$out"/sandscan.{js,wasm,data} | gzip -9 | wc -c)
echo "web build: $out/sandscan.html in $(( $(date +%s) - start )) s; download $(( gzipped / 1024 )) KiB gzipped (js + wasm + data)"
