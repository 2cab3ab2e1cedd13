#!/usr/bin/env bash
# Installs every Debian package Sandscan needs to build, test and run. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libepoxy-dev libglm-dev libbox2d-dev
  nlohmann-json3-dev libsqlite3-dev libstb-dev fonts-dejavu-core
  librecast-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri xdotool imagemagick
  # scripts/fuzz.sh: clang, its libFuzzer and sanitizer runtimes, and llvm-symbolizer to name lines in reports
  clang libclang-rt-14-dev llvm-14
  # the web build (emscripten, its libraries from Debian sources) and its browser test
  emscripten chromium dpkg-dev tcl curl
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

# npm for the browser test's puppeteer-core (a nodejs from elsewhere may bring its own npm).
if ! command -v npm >/dev/null; then
  echo "setup: installing npm"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends npm
fi
# puppeteer-core drives Debian's chromium; it downloads no browser.
(cd "$(dirname "$0")/../tests/web" && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error; })
