"""Real drives from Python: Disk.load and Disk.preset take simdisque-lab's --disk values,
simdisque.validate gives validate's figures and its per-request frame, and closed
workloads run as the command line runs them."""

import json
import os
from pathlib import Path

import numpy as np
import pytest

import simdisque

ROOT = Path(__file__).resolve().parents[2]
PARV = ROOT / "data" / "drives" / "cheetah9LP" / "cheetah9LP.parv"
SAMPLE = ROOT / "docs" / "traces" / "sample.validate"
MEASURED = ROOT.parent / "shared" / "drives" / "cheetah9LP" / "cheetah9LP.trace"


def test_a_drive_file_loads_as_the_command_line_reads_it():
    disk = simdisque.Disk.load(PARV)
    assert disk.blocks == 17783240
    assert disk.cylinders == 6962 and disk.heads == 12
    assert disk.sectors is None and disk.seek is None
    assert disk == simdisque.Disk.load(str(PARV))
    assert "drive=" in repr(disk)
    # A drive's seek times are its table's.
    assert 0 < disk.seek_ms(1) < disk.seek_ms(6000)


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: simdisque.Disk.load("/nowhere/x.parv"), "/nowhere/x.parv: cannot be opened"),
        (lambda: simdisque.Disk.load("drive.txt"), "a drive file is read by its extension"),
        (lambda: simdisque.Disk.load(3), "path: a drive file's path is expected"),
        (lambda: simdisque.Disk.preset("nope"), "no such preset"),
        (lambda: simdisque.validate(simdisque.Disk.preset("ostep"), SAMPLE),
         "sample.validate:3: block 1200000 is beyond the disk's end (36 blocks)"),
        (lambda: simdisque.validate("hp97560", SAMPLE), "disk: a simdisque.Disk is expected"),
        (lambda: simdisque.validate(simdisque.Disk.preset("hp97560"), SAMPLE, format="spc"),
         "validate replays a measurement"),
    ],
)
def test_bad_input_is_a_value_error(call, message):
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        call()


def test_validate_gives_the_command_lines_figures_and_a_frame_per_request(lab, tmp_path):
    disk = simdisque.Disk.preset("hp97560")
    result = simdisque.validate(disk, SAMPLE)
    document = lab.json("validate", "--disk", "hp97560", "--from", "validate", str(SAMPLE),
                        "--format", "json")
    ours = json.loads(result.json())
    for key in ("requests", "rms_ms", "baseline_rms_ms", "disksim_rms_ms", "all", "reads",
                "writes"):
        assert ours[key] == document[key], key
    assert result.rms_ms == document["rms_ms"]
    assert result.disksim_rms_ms is None
    assert list(result.summary["subset"]) == ["all", "reads", "writes"]
    frame = result.requests
    assert len(frame) == 8
    assert list(frame.columns[-4:]) == ["response_ms", "measured_ms", "baseline_ms", "cache_hit"]
    assert frame["measured_ms"].iloc[0] == 14.21
    assert (frame["op"] == "W").sum() == 2
    # The same lines as --requests writes.
    lab.run("validate", "--disk", "hp97560", "--from", "validate", str(SAMPLE), "--requests",
            str(tmp_path / "r.csv"))
    lines = (tmp_path / "r.csv").read_text().splitlines()
    assert len(lines) == 9
    assert float(lines[1].split(",")[-3]) == frame["measured_ms"].iloc[0]
    assert simdisque.validate(disk, SAMPLE, records=False).requests is None
    assert result.svg().startswith("<?xml")


@pytest.mark.skipif(not MEASURED.exists(), reason="the measured drives' traces are not here")
def test_a_measured_drive_lies_near_disksims_figure():
    result = simdisque.validate(simdisque.Disk.load(PARV), MEASURED)
    assert result.disksim_rms_ms == 0.107
    assert 0 < result.rms_ms < 2 * 0.107
    assert result.baseline_rms_ms > result.rms_ms
    assert result.requests["cache_hit"].any()
    assert np.isfinite(result.requests["response_ms"]).all()


def test_a_closed_workload_runs_as_the_command_line_runs_it(lab):
    disk = simdisque.Disk.preset("hp97560")
    work = simdisque.workload(closed=4, think="exp:5", count=3000, seed=3)
    result = simdisque.run(disk, work, "fcfs,satf")
    document = lab.json("run", "--disk", "hp97560", "--closed", "4", "--think", "exp:5",
                        "--count", "3000", "--seed", "3", "--policies", "fcfs,satf",
                        "--format", "json")
    assert list(result.summary["mean_ms"]) == [p["mean_ms"] for p in document["policies"]]
    assert list(result.summary["throughput_per_s"]) == [
        p["throughput_per_s"] for p in document["policies"]
    ]
    assert result.workload["closed"] == 4
    with pytest.raises(ValueError, match="closed"):
        simdisque.sweep(disk, rates=[10], replications=2, count=100, closed=2)


def test_a_measured_drive_is_a_preset_as_on_the_command_line(lab):
    try:
        drive = simdisque.Disk.preset("CHEETAH9LP")
    except ValueError as e:
        if "in none of the folders" in str(e):
            pytest.skip("the presets' drive files are not built")
        raise
    assert drive.name == "CHEETAH9LP" and drive.blocks == 17783240 and drive.heads == 12
    document = lab.json("run", "--disk", "cheetah9lp", "--count", "2000", "--policies", "fcfs",
                        "--format", "json")
    result = simdisque.run(simdisque.Disk.preset("cheetah9lp"), simdisque.workload(count=2000),
                           "fcfs")
    assert result.summary["mean_ms"][0] == document["policies"][0]["mean_ms"]
    with pytest.raises(ValueError, match="rpm: sets a field of a plain disk"):
        simdisque.Disk.preset("cheetah9lp", rpm=7200)


@pytest.mark.parametrize(
    "call, message",
    [
        # A file named in Latin-1, as os.listdir gives it: pybind's TypeError, where a
        # ValueError belongs.
        (lambda: simdisque.Disk.load("drive\udce9.json"),
         "preset 'drive\\\\udce9.json': not Unicode"),
        (lambda: simdisque.validate(simdisque.Disk.preset("ostep"), "t\udcff.trace"),
         "trace 't\\\\udcff.trace': not Unicode text"),
        # A NUL would cut the path where the core opens it.
        (lambda: simdisque.Disk.load(str(PARV) + "\0.json"), "holds a NUL character"),
        # None, or bytes: os.fspath's TypeError.
        (lambda: simdisque.read_trace("validate", None), "path: a trace file's path is expected"),
        (lambda: simdisque.read_trace("validate", b"x.trace"), "path: a trace file's path"),
    ],
)
def test_a_path_no_file_system_call_takes_is_a_value_error(call, message):
    with pytest.raises(ValueError, match=message):
        call()
