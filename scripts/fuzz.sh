#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, address and undefined-behaviour sanitizers) and runs each for SECONDS
# (default 30) from its committed corpus, tests/fuzz/corpus/<target>. Prints the inputs run and the faults found
# per target; exits 1 when any target found a fault. New inputs and fault artifacts go to a folder it names.
#   scripts/fuzz.sh [SECONDS] [TARGET...]        FUZZ_BUILD=DIR picks the build folder (default build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a whole number, not '$seconds'" >&2; exit 2; }
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing; run scripts/setup.sh" >&2; exit 1; }

build="${FUZZ_BUILD:-build/fuzz}"
cmake --preset fuzz -B "$build" >/dev/null
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
programs=()
for target in "${targets[@]}"; do programs+=("fuzz_${target//-/_}"); done
cmake --build "$build" --target "${programs[@]}"

# Words that open the readers' paths sooner: the script language's, and the assets' names for the JSON readers.
dictionary_of() {
  case "$1" in
    save-store) ;;
    script) echo "-dict=tests/fuzz/dict/script.dict" ;;
    *) echo "-dict=tests/fuzz/dict/json.dict" ;;
  esac
}

# The save store syncs its file as it closes: a folder in memory keeps that from measuring the disk.
scratch_root=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_root=/dev/shm; fi
out="$(mktemp -d "${TMPDIR:-/tmp}/sandscan-fuzz-XXXXXX")"
faults_total=0
printf '%-12s %12s %10s %s\n' target inputs "inputs/s" faults > "$out/summary"
for target in "${targets[@]}"; do
  corpus="tests/fuzz/corpus/$target"
  work="$out/$target"
  mkdir -p "$work/new"
  status=0
  # shellcheck disable=SC2046 # the dictionary option is one word or none
  TMPDIR="$scratch_root" "$build/tests/fuzz/fuzz_${target//-/_}" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$work/" $(dictionary_of "$target") "$work/new" "$corpus" \
    > "$work/log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -1)"
  artifacts=("$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*)
  found=()
  for artifact in "${artifacts[@]}"; do [ -e "$artifact" ] && found+=("$artifact"); done
  if [ "$status" -ne 0 ] && [ "${#found[@]}" -eq 0 ]; then found+=("exit status $status, see $work/log"); fi
  faults_total=$((faults_total + ${#found[@]}))
  printf '%-12s %12s %10s %s\n' "$target" "${runs:-?}" "${rate:-?}" "${#found[@]} ${found[*]}" >> "$out/summary"
done
cat "$out/summary"
echo "fuzz: logs, new inputs and artifacts in $out"
[ "$faults_total" -eq 0 ]
