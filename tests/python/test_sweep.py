"""Sweeps on this machine's cores give simdisque-lab sweep's numbers and files."""

import json
import os
import subprocess
import sys

import pandas as pd
import pytest

import simdisque

SWEEP = ["--rates", "15,30,45.5", "--replications", "3", "--count", "1500", "--seed", "4",
         "--policies", "fcfs,sstf,satf,vr:0.2", "--reads", "0.5"]


def csv_of(path):
    return pd.read_csv(path, float_precision="round_trip")


@pytest.fixture(scope="module")
def reference(lab, tmp_path_factory):
    prefix = tmp_path_factory.mktemp("lab") / "curve"
    table = lab.run("sweep", *SWEEP, "--out", str(prefix)).stdout
    return prefix, table


def test_the_sweep_is_simdisque_labs_to_the_last_digit(reference, tmp_path):
    prefix, _ = reference
    got = simdisque.sweep(
        simdisque.Disk.preset("hp97560"), rates=[15, 30, 45.5], replications=3, count=1500,
        seed=4, policies=["fcfs", "sstf", "satf", "vr:0.2"], reads=0.5,
        out=str(tmp_path / "curve"),
    )
    expected = csv_of(f"{prefix}.csv")
    pd.testing.assert_frame_equal(got, expected, check_exact=True)
    for ext in (".csv", ".svg"):
        assert (tmp_path / f"curve{ext}").read_bytes() == open(f"{prefix}{ext}", "rb").read()


def test_python_m_simdisque_sweep_writes_the_same_table_and_files(reference, tmp_path):
    prefix, table = reference
    mine = tmp_path / "curve"
    done = subprocess.run(
        [sys.executable, "-m", "simdisque", "sweep", *SWEEP, "--out", str(mine)],
        capture_output=True, text=True, timeout=120,
    )
    assert done.returncode == 0, done.stderr
    assert done.stdout == table
    assert done.stderr == ""  # no progress bar off a terminal
    for ext in (".csv", ".svg"):
        assert open(f"{mine}{ext}", "rb").read() == open(f"{prefix}{ext}", "rb").read()
    got, expected = json.load(open(f"{mine}.json")), json.load(open(f"{prefix}.json"))
    assert got.pop("command").startswith("simdisque-lab sweep")
    expected.pop("command")
    assert got == expected


BAD = {
    "a rate of 0": ["--rates", "10,0", "--replications", "3"],
    "an output prefix in a folder that is not there": ["--rates", "10", "--replications", "2",
                                                      "--count", "10", "--out", "missing/x"],
}


@pytest.mark.parametrize("args", BAD.values(), ids=BAD.keys())
def test_bad_sweep_options_are_refused_with_the_tools_message_and_status(lab, tmp_path, args):
    if "--out" not in args:
        args = [*args, "--out", str(tmp_path / "x")]
    else:
        args = [str(tmp_path / a) if a == "missing/x" else a for a in args]
    message = lab.refusal("sweep", *args)
    done = subprocess.run([sys.executable, "-m", "simdisque", "sweep", *args],
                          capture_output=True, text=True, timeout=60)
    assert (done.returncode, done.stdout) == (2, "")
    assert done.stderr == f"python3 -m simdisque: {message}\n"
    assert not list(tmp_path.iterdir())


def test_a_bad_sweep_call_raises_value_error_with_the_tools_message(lab, tmp_path):
    """The tool's message, with the keyword where the tool names its option."""
    message = lab.refusal("sweep", "--rates", "10,0", "--replications", "3", "--out",
                          str(tmp_path / "x"))
    assert message.startswith("--rates ")
    with pytest.raises(ValueError) as raised:
        simdisque.sweep(simdisque.Disk(), rates=[10, 0], replications=3)
    assert str(raised.value) == "rates" + message[len("--rates"):]


def test_a_sweeps_jobs_are_its_threads_and_leave_its_figures_as_they_are():
    import inspect

    assert "jobs" in inspect.signature(simdisque.sweep).parameters
    assert "jobs" in inspect.getdoc(simdisque.sweep)
    points = dict(rates=[10, 30], replications=3, count=400, policies="fcfs,satf")
    one = simdisque.sweep(simdisque.Disk(), jobs=1, **points)
    assert one.equals(simdisque.sweep(simdisque.Disk(), jobs=3, **points))
    with pytest.raises(ValueError, match="^jobs "):
        simdisque.sweep(simdisque.Disk(), jobs=0, **points)


def test_a_progress_bar_that_fails_leaves_the_sweep_to_finish():
    from simdisque import _simdisque, _sweep

    options = _sweep.sweep_options(simdisque.Disk(), [10, 20], policies="fcfs", replications=2,
                                   count=200, seed=1, warmup=0, out=None, workload_options={})

    def broken(done, total):
        raise OSError("standard error is closed")

    told = _simdisque.sweep_local(options, broken)
    assert pd.DataFrame(told.columns()).equals(
        pd.DataFrame(_simdisque.sweep_local(options, None).columns()))
