#!/usr/bin/python3
"""The peak memory of a modelled run's per-request frame, against the frame it returns.

Each measure runs in a fresh interpreter: the peak resident size above the interpreter's own
once the module is imported (read before the run), over the memory the returned frame holds.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_frame_memory.py [COUNT] [POLICIES]

The defaults are 10^6 requests on all thirteen policies (a frame of about a gigabyte).
"""

import subprocess
import sys

CHILD = r"""
import resource, sys
import simdisque
def rss_kb():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
base = rss_kb()
result = simdisque.run(simdisque.Disk.preset("hp97560"),
                       simdisque.workload(arrivals="poisson:36", count=int(sys.argv[1]), seed=1),
                       policies=sys.argv[2])
frame = result.requests.memory_usage(index=False, deep=False).sum()
peak = (rss_kb() - base) * 1024
print(f"{len(result.requests)} rows, frame {frame / 1e6:.0f} MB, peak above the interpreter "
      f"{peak / 1e6:.0f} MB: {peak / frame:.2f} times the frame")
"""


def main() -> None:
    count = sys.argv[1] if len(sys.argv) > 1 else "1000000"
    policies = sys.argv[2] if len(sys.argv) > 2 else "all"
    subprocess.run([sys.executable, "-c", CHILD, count, policies], check=True)


if __name__ == "__main__":
    main()
