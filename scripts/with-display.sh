#!/usr/bin/env bash
# Runs a command with a display: the current one, or a private Xvfb when there is none.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] || ! command -v Xvfb >/dev/null; then exec "$@"; fi
for display in $(seq 90 120); do
  [ -e "/tmp/.X${display}-lock" ] || break
done
Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.1; done
DISPLAY=":${display}" LP_NUM_THREADS="${LP_NUM_THREADS:-2}" "$@"
