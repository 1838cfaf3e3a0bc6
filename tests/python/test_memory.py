"""What a run holds: one larger than the machine is refused before it starts, as the command
does, and its per-request frame is the engine's own columns, built once."""

import json
import os
import subprocess
import sys

import pandas as pd
import pytest

import simdisque


def test_a_sweep_larger_than_the_machine_is_a_value_error_at_once():
    with pytest.raises(ValueError, match=r"would hold about .* bytes a request x 1000000000 "
                                         r"requests x 2 points at once\), more than the "):
        simdisque.sweep(simdisque.Disk(), rates=[10], replications=100000, count=10**9, jobs=2)


def test_a_run_larger_than_the_machine_is_a_value_error_at_once():
    with pytest.raises(ValueError, match=r"would hold about .* bytes a request x "
                                         r"100000000000 requests\), more than the "):
        simdisque.run(simdisque.Disk(), simdisque.workload(count=10**11), policies="fcfs")


def test_a_request_larger_than_the_machine_on_a_described_drive_is_a_value_error(lab, tmp_path):
    # A described drive lays a request out sector by sector (24 bytes a sector): one of
    # 2^32 - 1 sectors, on a drive of 8.6 x 10^9 blocks, passes any machine's memory.
    drive = lab.json("drive", "show", "--disk", "cheetah9lp", "--format", "json")
    zone = {**drive["zones"][0], "first_cylinder": 0, "last_cylinder": 1,
            "blocks_per_track": 65535, "spares": 0, "slips": []}
    drive.update(cylinders=2, surfaces=65536, block_count=2 * 65536 * 65535, sparing="none",
                 zones=[zone])
    (tmp_path / "wide.json").write_text(json.dumps(drive))
    disk = simdisque.Disk.load(tmp_path / "wide.json")
    frame = pd.DataFrame({"time_ms": [0.0], "block": [0], "sectors": [2**32 - 1], "op": ["R"]})
    with pytest.raises(ValueError, match=r"request 0 \(4294967295 sectors\): a described drive "
                                         r"lays a request out sector by sector"):
        simdisque.run(disk, frame, policies="fcfs")
    with pytest.raises(ValueError, match=r"request_size 4294967295: a described drive"):
        simdisque.sweep(disk, rates=[1], replications=2, count=2, request_size=2**32 - 1)


RECORDS_UNDER_A_LIMIT = r"""
import resource
import simdisque
resource.setrlimit(resource.RLIMIT_AS, (6 << 30, 6 << 30))
try:
    simdisque.run(simdisque.Disk(), simdisque.workload(count=10**7), policies="all", jobs=2)
    print("ran")
except ValueError as e:
    print("ValueError", e)
except MemoryError as e:
    print("MemoryError", e)
"""


@pytest.mark.skipif("asan" in os.environ.get("LD_PRELOAD", ""),
                    reason="the sanitizers reserve address space of their own")
def test_per_request_records_larger_than_the_limit_are_a_value_error_at_once():
    # 10^7 requests fit in 6 GB; thirteen policies' records of them do not (they were
    # allocated unmeasured: std::bad_alloc under RLIMIT_AS, the system's kill without it).
    out = subprocess.run([sys.executable, "-c", RECORDS_UNDER_A_LIMIT], capture_output=True,
                         text=True, check=True).stdout
    assert out.startswith("ValueError"), out
    assert "the per-request records: would hold about" in out, out
    assert "x 10000000 requests), more than the" in out, out
    assert "RLIMIT_AS" in out, out


FRAME_PEAK = r"""
import simdisque
def high_water_kb():
    with open("/proc/self/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
base = high_water_kb()
result = simdisque.run(simdisque.Disk.preset("hp97560"),
                       simdisque.workload(arrivals="poisson:36", count=100000, seed=1))
frame = result.requests.memory_usage(index=False).sum()
print(len(result.requests), frame, (high_water_kb() - base) * 1024)
"""


@pytest.mark.skipif("asan" in os.environ.get("LD_PRELOAD", ""),
                    reason="the sanitizers' own memory is not the module's")
def test_the_per_request_frame_is_built_once_in_place():
    # In a fresh interpreter, so that the high-water mark is this run's: the frame of all
    # thirteen policies' requests is the engine's own columns, never copied.
    out = subprocess.run([sys.executable, "-c", FRAME_PEAK], capture_output=True, text=True,
                         check=True).stdout.split()
    rows, frame, peak = (int(v) for v in out)
    assert rows == 13 * 100000
    assert peak <= 1.3 * frame, f"peak {peak} bytes for a frame of {frame}"
