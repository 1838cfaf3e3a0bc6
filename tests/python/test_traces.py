"""simdisque.read_trace gives the requests simdisque-lab run --from reads, request by request:
each sample trace of docs/traces, with and without a device kept, held against the
requests the command writes (--write-requests), and a bad trace refused with its message."""

import os

import pytest

import simdisque

TRACES = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "traces")

CASES = {
    "blkparse": ("blkparse", "sample.blkparse", None),
    "blkparse, one device": ("blkparse", "sample.blkparse", (8, 16)),
    "spc": ("spc", "sample.spc", None),
    "msr, one disk": ("msr", "sample.msr.csv", 0),
    "disksim": ("disksim", "sample.disksim", None),
    "disksim, one device": ("disksim", "sample.disksim", "1"),
}


def written_requests(lab, tmp_path, fmt, path, device):
    out = tmp_path / "requests.txt"
    args = ["run", "--from", fmt, path, "--policies", "fcfs", "--write-requests", str(out)]
    if device is not None:
        args += ["--device", ",".join(map(str, device)) if isinstance(device, tuple) else str(device)]
    lab.run(*args)
    rows = []
    for line in out.read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            time_ms, block, sectors, op = line.split()
            rows.append((float(time_ms), int(block), int(sectors), op))
    return rows


@pytest.mark.parametrize("fmt, name, device", CASES.values(), ids=CASES.keys())
def test_a_trace_reads_as_the_command_reads_it(lab, tmp_path, fmt, name, device):
    path = os.path.join(TRACES, name)
    frame = simdisque.read_trace(fmt, path, device)
    assert list(frame.columns) == ["time_ms", "block", "sectors", "op"]
    got = [(t, int(b), int(s), str(o)) for t, b, s, o in frame.itertuples(index=False)]
    assert got == written_requests(lab, tmp_path, fmt, path, device)
    # And the frame runs as the trace does.
    disk = simdisque.Disk.preset("hp97560")
    assert simdisque.run(disk, frame, "fcfs").summary["mean_ms"][0] > 0


def test_a_bad_trace_raises_value_error_with_the_tools_message(lab, tmp_path):
    bad = tmp_path / "bad.spc"
    bad.write_text("0,1048576,4096,x,0.000750\n")
    message = lab.refusal("run", "--from", "spc", str(bad), "--policies", "fcfs")
    with pytest.raises(ValueError) as raised:
        simdisque.read_trace("spc", bad)
    assert str(raised.value) == message
    with pytest.raises(ValueError):
        simdisque.read_trace("nosuch", bad)
