#!/usr/bin/env bash
# Kills autoplay at random moments (0.2 to 5 s of wall time) and starts it again on the same save, KILLS times;
# prints kills, restarts, saves moved aside, money lost and treasures or cash lost (the worth of the backpack,
# the counter, the cash grid, the money and the areas' banks may fall only with a level bought). The suite runs
# the same test with 20 kills.
#   tests/scripts/kill-test.sh [BUILD_DIR] [KILLS]      (default build/debug, 100)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/debug}
kills=${2:-100}
if [[ ! -x "$build/tests/sandscan_tests" ]]; then
    echo "kill-test: no $build/tests/sandscan_tests; build first (cmake --build $build)" >&2
    exit 2
fi
SANDSCAN_KILLS=$kills "$build/tests/sandscan_tests" --gtest_filter='KillTest.*' --gtest_brief=1
