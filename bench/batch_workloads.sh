#!/bin/bash
# The batch runner as its users meet it: a Release simdisque-batch on generated request files
# written to a real directory, each run's wall time and peak memory as /usr/bin/time gives
# them. It reports figures and checks nothing.
#
#   bash bench/batch_workloads.sh [path/to/simdisque-batch] [work directory]
#
# The defaults: build/release/tools/batch/simdisque-batch and a directory under $TMPDIR.
set -euo pipefail

batch=${1:-build/release/tools/batch/simdisque-batch}
work=${2:-$(mktemp -d)}
batch=$(realpath "$batch")
mkdir -p "$work"
cd "$work"

# A million requests at random on a 10,000-track, 16-sector disk, arriving over the faithful
# clock's 3276 ms; the same seed always writes the same file.
if [ ! -s million.txt ]; then
    /usr/bin/python3 - <<'EOF'
import random
r = random.Random(14)
with open("million.txt", "w") as f:
    for _ in range(1000000):
        f.write(f"{r.randrange(0, 3277)} {r.randrange(1, 10001)} {r.randrange(0, 16)}\n")
EOF
fi
# A textbook queue of a million distinct cylinders on a disk of 10^9 cylinders.
if [ ! -s queue.txt ]; then
    /usr/bin/python3 - <<'EOF'
import random
r = random.Random(17)
print(",".join(str(c) for c in r.sample(range(1, 10**9), 1000000)), file=open("queue.txt", "w"))
EOF
fi
# 80,000 requests all at time 0 on a 100,000-track disk, for PCTP under a slow rotation
# (a sector every 1000 s against a track every 4.1 ms): each choice weighs sector moves
# against a wide band of tracks.
if [ ! -s at_once.txt ]; then
    /usr/bin/python3 - <<'EOF'
import random
r = random.Random(82)
with open("at_once.txt", "w") as f:
    for _ in range(80000):
        f.write(f"0 {r.randrange(1, 100001)} {r.randrange(0, 16)}\n")
EOF
fi
# One request on a track off the disk, chased for ten simulated hours.
echo "0 250 2" > one_line.txt
# A hundred requests 36 s apart over an hour, between which SCAN sweeps the disk on and on.
if [ ! -s sparse.txt ]; then
    /usr/bin/python3 - <<'EOF'
import random
r = random.Random(100)
with open("sparse.txt", "w") as f:
    for i in range(100):
        f.write(f"{i * 36000} {r.randrange(1, 201)} {r.randrange(0, 16)}\n")
EOF
fi

measure() {
    local name=$1
    shift
    local figures
    /usr/bin/time -o time.txt -f "%e %M" "$batch" "$@" > /dev/null 2> /dev/null || true
    figures=$(tail -1 time.txt)
    printf '%-44s %8s s %8s MB\n' "$name" "${figures% *}" "$((${figures#* } / 1024))"
}

echo "simdisque-batch: $batch, files in $work"
measure "million, faithful clock, fifo,pctr,scan" million.txt --tracks 10000 --sectors 16
measure "million, wide clock, seven policies" million.txt --tracks 10000 --sectors 16 \
    --clock wide --policies all
measure "million, wide clock, seven policies, chart" million.txt --tracks 10000 --sectors 16 \
    --clock wide --policies all --chart million.svg
if [ "$(wc -c < queue.txt)" -lt 100000 ]; then
    measure "queue of a million, seven policies" --queue "$(cat queue.txt)" --head 500000000 \
        --cylinders 1000000000 --policies all
elif "$batch" --help | grep -q -- --queue-file; then
    measure "queue of a million, seven policies" --queue-file queue.txt --head 500000000 \
        --cylinders 1000000000 --policies all
else
    echo "queue of a million, seven policies: needs --queue-file"
fi
for policy in pctp pctr; do
    measure "80,000 at once, slow rotation, $policy" at_once.txt --tracks 100000 --sectors 16 \
        --clock wide --sector-time 1000000 --max-ms 922337203685477 --policies "$policy"
done
measure "one line off the disk, ten hours, fifo" one_line.txt --clock wide --max-ms 36000000 \
    --policies fifo
measure "off the disk to 2^63 ticks, seven, chart" one_line.txt --clock wide \
    --max-ms 922337203685477580.7 --policies all --chart one_line.svg
# Heads that move every tick for an hour: a chart of millions of moves, and its plain run.
measure "sparse arrivals, an hour, scan" sparse.txt --clock wide --policies scan \
    --track-time 0 --sector-time 0
measure "sparse arrivals, an hour, scan, chart" sparse.txt --clock wide --policies scan \
    --track-time 0 --sector-time 0 --chart sparse.svg
measure "one line off the disk, an hour, fifo" one_line.txt --clock wide --policies fifo \
    --track-time 0 --sector-time 0
measure "one line off the disk, an hour, fifo, chart" one_line.txt --clock wide --policies fifo \
    --track-time 0 --sector-time 0 --chart chase.svg
# One request 2^31 - 2 cylinders away: a path of two billion moves, drawn.
measure "queue of one far cylinder, chart" --queue 2147483646 --head 0 --cylinders 2147483647 \
    --chart far.svg
