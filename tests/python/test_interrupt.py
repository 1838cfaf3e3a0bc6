"""Ctrl-C stops a long run or sweep promptly with KeyboardInterrupt, not at its end."""

import signal
import subprocess
import sys
import time

import pytest

# A sweep that writes files, stopped: what the folder holds while the KeyboardInterrupt is
# still being handled.
STOPPED_SWEEP = """
import os, sys
import simdisque
print("running", flush=True)
try:
    simdisque.sweep(simdisque.Disk(), rates=[10, 20], replications=8, count=4_000_000,
                    out=os.path.join(sys.argv[1], "curve"), progress=False)
except KeyboardInterrupt:
    print(sorted(os.listdir(sys.argv[1])), flush=True)
"""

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


def test_sigint_ends_the_sweep_command_as_it_ends_simdisque_lab(tmp_path):
    child = subprocess.Popen(
        [sys.executable, "-m", "simdisque", "sweep", "--rates", "10,20", "--replications", "8",
         "--count", "4000000", "--out", str(tmp_path / "curve")],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    time.sleep(1)
    child.send_signal(signal.SIGINT)
    out, err = child.communicate(timeout=30)
    # Killed by the signal, as a command is, with no traceback and nothing written.
    assert (child.returncode, out, err) == (-signal.SIGINT, "", "")
    assert not list(tmp_path.iterdir())


def test_a_sweep_stopped_leaves_none_of_its_files(tmp_path):
    child = subprocess.Popen([sys.executable, "-c", STOPPED_SWEEP, str(tmp_path)],
                             stdout=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "running\n"
        time.sleep(1)
        child.send_signal(signal.SIGINT)
        assert child.stdout.readline() == "[]\n"
    finally:
        child.kill()
        child.wait(timeout=30)
