#!/usr/bin/env bash
# Plays HOURS simulated hours of autoplay headless in the release build on a fresh save, and prints every ten
# minutes of game time: resident memory, the wall and processor cost of a frame over the last ten minutes (the
# processor's is the steadier on a busy machine), the speed, the live objects, timed routines, tween records held
# and playing, the idle cash bundles of the pool and the bot's goal.
#   tests/scripts/long-run.sh [HOURS] [BUILD_DIR] [SEED]      (default 1, build/release, 1)
set -euo pipefail
cd "$(dirname "$0")/../.."
hours=${1:-1}
build=${2:-build/release}
seed=${3:-1}
binary="$build/app/sandscan"
if [[ ! -x "$binary" ]]; then
    echo "long-run: no $binary; build the release first (cmake --preset release && cmake --build --preset release)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
segments=$(awk -v h="$hours" 'BEGIN { n = int(h * 6 + 0.5); print (n < 1 ? 1 : n) }')
for ((i = 1; i <= segments; i++)); do
    printf 'wait 600\ndump %s/dump-%d.json\n' "$work" "$i"
done > "$work/script.txt"
# A moment after the last dump, to read the memory of a process still running.
echo "wait 60" >> "$work/script.txt"

# A number of the dump: the first match of "name": N.
field() { grep -o "\"$2\": *[0-9]*" "$1" | head -1 | grep -o '[0-9]*$' || echo "?"; }
# Processor seconds the process has used, user and system.
cpu() { awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.3f", ($12 + $13) / tick }' "/proc/$1/stat"; }

start=$(date +%s.%N)
"$binary" --headless --autoplay --seed "$seed" --data-dir "$work" --script "$work/script.txt" \
    --dump-state "$work/final.json" 2> "$work/stderr.txt" &
pid=$!
printf '%8s %8s %10s %10s %8s %8s %9s %7s %8s %5s %s\n' "game" "rss MB" "ms/frame" "cpu ms" "x real" "objects" \
    "routines" "tweens" "playing" "idle" "goal"
last=$start
lastCpu=0
for ((i = 1; i <= segments; i++)); do
    dump="$work/dump-$i.json"
    while [[ ! -s "$dump" ]]; do
        if ! kill -0 "$pid" 2> /dev/null; then break 2; fi
        sleep 0.1
    done
    now=$(date +%s.%N)
    rss=$(awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status" 2> /dev/null || echo "?")
    nowCpu=$(cpu "$pid" 2> /dev/null || echo "$lastCpu")
    goal=$(grep -o '"goal": *"[a-z]*"' "$dump" | head -1 | sed 's/.*"\([a-z]*\)"$/\1/')
    awk -v g="$((i * 10))" -v rss="$rss" -v a="$last" -v b="$now" -v c0="$lastCpu" -v c1="$nowCpu" -v goal="$goal" \
        -v objects="$(field "$dump" objects)" -v routines="$(field "$dump" routines)" \
        -v tweens="$(field "$dump" tweens)" -v playing="$(field "$dump" tweensPlaying)" \
        -v idle="$(field "$dump" idle)" 'BEGIN {
        wall = b - a
        printf "%5d min %8s %10.3f %10.3f %8.0f %8s %9s %7s %8s %5s %s\n", g, rss, wall / 36000 * 1000,
            (c1 - c0) / 36000 * 1000, 600 / wall, objects, routines, tweens, playing, idle, goal }'
    last=$now
    lastCpu=$nowCpu
done
status=0
wait "$pid" || status=$?
end=$(date +%s.%N)
awk -v a="$start" -v b="$end" -v s="$((segments * 600))" 'BEGIN {
    printf "total: %d s of game in %.1f s of wall time, %.0fx real time\n", s, b - a, s / (b - a) }'
if [[ $status -ne 0 ]]; then
    echo "long-run: sandscan exited with $status" >&2
    cat "$work/stderr.txt" >&2
    exit "$status"
fi
