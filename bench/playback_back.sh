#!/bin/bash
# Going back a pass while paused, as a user does it: the default run at normal speed,
# headless (no dumps), paused near its end at pass 19,091, then 2000 presses of b against
# 2000 of n. A press of b makes the passes before again on a fresh run and redraws the live
# screen; the difference of the two wall times over 2000 is the cost of one. It reports
# figures and checks nothing.
#
#   bash bench/playback_back.sh [path/to/simdisque]
#
# The default: build/release/main/simdisque.
set -euo pipefail

programme=$(realpath "${1:-build/release/main/simdisque}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/cwd"

session() { # the key between the pause and q, 2000 times
    local touches
    touches=$(printf "$1 %.0s" $(seq 2000))
    echo "x 2 2 2 <space> x <wait:300000> p $touches q <space> x 8 <space>" >"$work/$1.keys"
    local debut fin
    debut=$(date +%s.%N)
    (cd "$work/cwd" && SIMDISQUE_VIDEO=headless SIMDISQUE_KEYS="$work/$1.keys" "$programme" >/dev/null)
    fin=$(date +%s.%N)
    echo "$fin - $debut" | bc -l
}

avant=$(session n)
arriere=$(session b)
printf 'playback: 2000 x n %.2f s, 2000 x b %.2f s: %.3f ms a pass back from pass 19,091\n' \
    "$avant" "$arriere" "$(echo "($arriere - $avant) * 1000 / 2000" | bc -l)"
