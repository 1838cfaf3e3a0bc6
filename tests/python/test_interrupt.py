"""Ctrl-C stops a long run or sweep promptly with KeyboardInterrupt, not at its end."""

import signal
import subprocess
import sys
import time

import pytest

# A child that times a tenth of the call (its cost follows its requests), says so, then
# makes the whole call and reports how it ended.
CHILD = """
import sys, time
import simdisque
disk = simdisque.Disk.preset("hp97560")
def call(count):
    if sys.argv[1] == "run":
        simdisque.run(disk, simdisque.workload(arrivals="poisson:40", count=count), "all",
                      jobs=2, records=False)
    else:
        simdisque.sweep(disk, rates=[30, 40], replications=2, count=count // 4, jobs=2,
                        progress=False)
count = int(sys.argv[2])
start = time.monotonic()
call(count // 10)
print(10 * (time.monotonic() - start), flush=True)
print("running", flush=True)
try:
    call(count)
    print("ended", flush=True)
except KeyboardInterrupt:
    print("interrupted", flush=True)
"""


@pytest.mark.parametrize("call, count", [("run", 2_000_000), ("sweep", 2_000_000)])
def test_sigint_raises_keyboard_interrupt_well_before_the_call_would_end(call, count):
    child = subprocess.Popen([sys.executable, "-c", CHILD, call, str(count)],
                             stdout=subprocess.PIPE, text=True)
    try:
        whole_s = float(child.stdout.readline())
        assert child.stdout.readline() == "running\n"
        time.sleep(0.3)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        ending = child.stdout.readline()
        delay_s = time.monotonic() - sent
    finally:
        child.kill()
        child.wait(timeout=30)
    assert ending == "interrupted\n"
    # A check every few thousand events and a look at the signals every 20 ms.
    assert delay_s < 1.0
    assert whole_s > 0.3 + 3 * delay_s, (whole_s, delay_s)
