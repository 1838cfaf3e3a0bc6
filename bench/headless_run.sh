#!/bin/bash
# The program's normal-speed run as the headless backend computes it: a Release simdisque with
# SIMDISQUE_VIDEO=headless and the end-to-end default key script (the default disks, the
# default run at normal speed for ten virtual minutes, then the results). Headless, the clock
# is virtual, so what it measures is the drawing and simulation work itself. It reports the
# best wall and CPU time (user + system) of a few runs and checks nothing.
#
#   bash bench/headless_run.sh [path/to/simdisque] [runs]
#
# The defaults: build/release/main/simdisque, 5 runs.
set -euo pipefail

programme=$(realpath "${1:-build/release/main/simdisque}")
runs=${2:-5}
keys=$(realpath "$(dirname "$0")/../tests/e2e/scripts/defaut.keys")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((i = 0; i < runs; i++)); do
    SIMDISQUE_VIDEO=headless SIMDISQUE_KEYS=$keys /usr/bin/time -a -o "$work/time.txt" \
        -f "%e %U %S" "$programme" > /dev/null 2> "$work/err.txt" ||
        { cat "$work/err.txt" >&2; exit 1; }
done
echo "simdisque: $programme, key script $keys"
awk -v runs="$runs" '
    { wall = $1; cpu = $2 + $3 }
    NR == 1 || wall < best_wall { best_wall = wall }
    NR == 1 || cpu < best_cpu { best_cpu = cpu }
    END { printf "headless normal run, best of %d: %.2f s wall, %.2f s CPU\n", runs, best_wall, best_cpu }
' "$work/time.txt"
