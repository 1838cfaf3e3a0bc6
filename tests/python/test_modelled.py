"""The modelled disk from Python gives simdisque-lab's figures to the last digit."""

import csv
import io
import threading

import numpy as np
import pandas as pd
import pytest

import simdisque


def summary_rows(result):
    return result.summary.to_dict(orient="records")


def assert_same_figures(result, document):
    """Every figure of the JSON, exactly: the JSON writes the shortest decimal that reads
    back the same double, so equal doubles are equal figures. The frame's column policy is
    the JSON's key name, as in the requests' frame and every CSV."""
    rows = summary_rows(result)
    assert "name" not in result.summary.columns
    for row in rows:
        row["name"] = row.pop("policy")
    assert [r["name"] for r in rows] == [p["name"] for p in document["policies"]]
    for row, policy in zip(rows, document["policies"]):
        assert set(row) == set(policy)
        for key, value in policy.items():
            assert row[key] == value, (policy["name"], key)


def test_the_preset_drive_at_40_per_second_gives_simdisque_labs_json(lab):
    result = simdisque.run(
        simdisque.Disk.preset("hp97560"),
        simdisque.workload(arrivals="poisson:40", count=100000, seed=1),
        "all",
    )
    document = lab.json(
        "run", "--disk", "hp97560", "--arrivals", "poisson:40", "--count", "100000",
        "--seed", "1", "--policies", "all", "--format", "json",
    )
    assert_same_figures(result, document)
    assert result.disk == document["disk"]
    assert result.workload == document["workload"]
    assert len(result.requests) == 13 * 100000


RUNS = {
    "a disk of its own, a parameter given thrice, a warm-up": (
        dict(cylinders=500, heads=4, sectors=32, rpm=7200, seek="linear:1,0.02", overhead=0.5),
        dict(arrivals="constant:70", count=3000, seed=7, request_size=16, reads=0.7),
        "vr:0,vr:0.2,vr:1,fcfs",
        200,
    ),
    "the homework disk with its phase, every policy": (
        dict(preset="ostep"),
        dict(arrivals="poisson:2", count=500, seed=3, request_size=1),
        "all",
        0,
    ),
    "past saturation, on-off arrivals and a hot region": (
        dict(preset="hp97560", phase=2.5),
        dict(arrivals="onoff:90,200,100", addresses="hot:0.8,0.1", count=4000, seed=11),
        "satf,asatf:0.01,bsatf:3,nscan:4,fscan,deadline:50",
        0,
    ),
}


@pytest.mark.parametrize("disk, load, policies, warmup", RUNS.values(), ids=RUNS.keys())
def test_runs_give_the_figures_and_records_of_the_command_line(
    lab, tmp_path, disk, load, policies, warmup
):
    d = simdisque.Disk(**disk)
    result = simdisque.run(d, simdisque.workload(**load), policies, warmup=warmup)

    options = [f"--{k.replace('_', '-')}" if k != "preset" else "--disk" for k in disk]
    args = [a for pair in zip(options, map(str, disk.values())) for a in pair]
    args += [a for k, v in load.items() for a in (f"--{k.replace('_', '-')}", str(v))]
    records = tmp_path / "requests.csv"
    document = lab.json(
        "run", *args, "--policies", policies, "--warmup", str(warmup), "--format", "json",
        "--requests", str(records),
    )
    assert_same_figures(result, document)

    # The per-request records, column for column, in the CSV's order of lines.
    expected = pd.read_csv(records, float_precision="round_trip")
    got = result.requests
    assert list(got.columns) == list(expected.columns)
    assert len(got) == len(expected)
    for name in expected.columns:
        assert (got[name].astype(str if name in ("policy", "op") else expected[name].dtype)
                .to_numpy() == expected[name].to_numpy()).all(), name


def test_requests_given_as_a_dataframe_run_as_the_same_request_file(lab, tmp_path):
    disk = simdisque.Disk.preset("hp97560")
    frame = simdisque.workload(arrivals="poisson:30", count=2000, seed=5, reads=0.5).requests(disk)
    # In input order but not in time order: the run takes them by time, ties in input order.
    frame = pd.concat([frame.iloc[1000:], frame.iloc[:1000]], ignore_index=True)
    frame.loc[5, "time_ms"] = frame.loc[6, "time_ms"]
    path = tmp_path / "requests.txt"
    with open(path, "w") as f:
        for t, b, s, op in frame.itertuples(index=False):
            f.write(f"{t!r} {b} {s} {op}\n")
    result = simdisque.run(disk, frame, "fcfs,sstf,satf", records=False)
    assert result.requests is None
    assert_same_figures(result, lab.json("run", str(path), "--policies", "fcfs,sstf,satf",
                                         "--format", "json"))
    # Four arrays do the same.
    columns = (frame.time_ms.to_numpy(), frame.block.to_numpy(), frame.sectors.to_numpy(),
               frame.op.astype(str).to_numpy())
    assert summary_rows(simdisque.run(disk, columns, "fcfs,sstf,satf")) == summary_rows(result)


def test_a_workload_draws_the_requests_the_command_line_writes(lab, tmp_path):
    disk = simdisque.Disk.preset("ostep")
    w = simdisque.workload(arrivals="poisson:3", count=50, seed=9, reads=0.5, request_size=2)
    path = tmp_path / "written.txt"
    lab.run("run", "--disk", "ostep", "--arrivals", "poisson:3", "--count", "50", "--seed", "9",
            "--reads", "0.5", "--request-size", "2", "--write-requests", str(path))
    lines = [l.split() for l in open(path) if l.strip() and not l.startswith("#")]
    frame = w.requests(disk)
    assert [float(l[0]) for l in lines] == frame.time_ms.tolist()
    assert [int(l[1]) for l in lines] == frame.block.tolist()
    assert [int(l[2]) for l in lines] == frame.sectors.tolist()
    assert [l[3] for l in lines] == frame.op.astype(str).tolist()


# A bad argument, the command line's option for it, and the keyword the message names.
REFUSED = {
    "a rate below zero": (dict(), dict(arrivals="poisson:-1"), "all", ["--arrivals", "poisson:-1"],
                          "arrivals"),
    "an unknown policy": (dict(), dict(), "fcfs,nope", ["--policies", "fcfs,nope"], "policies"),
    "no cylinder": (dict(cylinders=0), dict(), "all", ["--cylinders", "0"], "cylinders"),
    "a curve of one number": (dict(seek="curve:1"), dict(), "all", ["--seek", "curve:1"], "seek"),
    "an unknown preset": (dict(preset="rk05"), dict(), "all", ["--disk", "rk05"], "preset"),
    "a count that is not a number": (dict(), dict(count="x"), "all", ["--count", "x"], "count"),
    "a request size of none": (dict(), dict(request_size=0), "all", ["--request-size", "0"],
                               "request_size"),
}


@pytest.mark.parametrize("disk, load, policies, args, keyword", REFUSED.values(),
                         ids=REFUSED.keys())
def test_bad_arguments_raise_the_tools_message_naming_the_keyword(lab, disk, load, policies,
                                                                  args, keyword):
    message = lab.refusal("run", *(["--policies", policies] if "--policies" not in args else []),
                          *args)
    assert message.startswith(args[0] + " ")
    with pytest.raises(ValueError) as raised:
        simdisque.run(simdisque.Disk(**disk), simdisque.workload(**load), policies)
    assert str(raised.value) == keyword + message[len(args[0]):]


def test_a_keyword_of_no_option_is_named_as_python_spells_it():
    with pytest.raises(ValueError) as raised:
        simdisque.workload(request_sizes=8)
    assert str(raised.value).startswith("request_sizes")
    assert "--" not in str(raised.value)
    # validate's format is the command line's --from.
    with pytest.raises(ValueError, match='^format "nope": not a trace format'):
        simdisque.validate(simdisque.Disk.preset("hp97560"), __file__, format="nope")


# The second of two requests changed, and what the run says of it: the frame is held to a
# request file's rules, and its rows are counted from 1 as the file's lines are.
BAD_REQUESTS = {
    "a negative time": ({"time_ms": -1.0}, "request 2: time_ms -1.0 is negative"),
    "a time of minus zero, as a file refuses -0": ({"time_ms": -0.0}, "request 2: time_ms -0.0"),
    "a time that is not a number": ({"time_ms": float("nan")}, "request 2: time_ms nan is not"),
    "an endless time": ({"time_ms": float("inf")}, "request 2: time_ms inf is not"),
    "a block beyond the disk": ({"block": 3 * 12}, "request 2: block 36 is beyond the disk"),
    "a request past the disk's end": ({"block": 35, "sectors": 2},
                                      "request 2: the request of 2 sectors from block 35"),
    "no sector": ({"sectors": 0}, "request 2: a request of 0 sectors"),
    "a negative block": ({"block": -1}, "request 2: block -1 is negative"),
    "a fractional block": ({"block": 1.5}, "request 2: block 1.5 is not a whole number"),
    "sectors past 32 bits": ({"sectors": 2**32}, "request 2: sectors 4294967296 is out of range"),
    "an op that is neither R nor W": ({"op": "X"}, "request 2: op 'X' is neither R nor W"),
    "a lower-case op, which a request file refuses": ({"op": "r"},
                                                      "request 2: op 'r' is neither R nor W"),
}


@pytest.mark.parametrize("change, message", BAD_REQUESTS.values(), ids=BAD_REQUESTS.keys())
def test_bad_requests_are_refused_naming_the_row_from_1(change, message):
    rows = {"time_ms": [0.0, 0.0], "block": [0, 0], "sectors": [1, 1], "op": ["R", "R"]}
    for column, value in change.items():
        rows[column][1] = value
    frame = pd.DataFrame(rows)
    with pytest.raises(ValueError) as raised:
        simdisque.run(simdisque.Disk.preset("ostep"), frame, "fcfs")
    assert str(raised.value).startswith("requests: " + message)


def test_frames_that_are_no_requests_are_refused():
    disk = simdisque.Disk.preset("ostep")
    for frame, start in (
        ({k: [] for k in ("time_ms", "block", "sectors", "op")}, "requests: no request"),
        ({"time_ms": ["0"], "block": [0], "sectors": [1], "op": ["R"]},
         "requests: time_ms must hold numbers"),
    ):
        with pytest.raises(ValueError, match="^" + start):
            simdisque.run(disk, pd.DataFrame(frame), "fcfs")
    two = (np.zeros((2, 2)), np.zeros(2, dtype=int), np.ones(2, dtype=int), np.array(["R", "W"]))
    with pytest.raises(ValueError, match="must each be one column"):
        simdisque.run(disk, two, "fcfs")
    # The compiled core, called as the module never calls it, reads no column past its end.
    from simdisque import _simdisque
    with pytest.raises(ValueError, match="differ in length"):
        _simdisque.run(disk.options, (np.zeros(4), np.zeros(2, dtype=np.uint64),
                                      np.ones(2, dtype=np.uint32), np.zeros(2, dtype=np.uint8)),
                       False)


def test_the_interpreter_runs_on_while_a_run_runs():
    disk = simdisque.Disk.preset("hp97560")
    load = simdisque.workload(arrivals="poisson:40", count=200000, seed=2)
    done = threading.Event()
    steps = 0

    def in_the_background():
        simdisque.run(disk, load, "satf,asatf,bsatf,fcfs", jobs=1, records=False)
        done.set()

    worker = threading.Thread(target=in_the_background)
    worker.start()
    while not done.is_set():
        steps += 1
        done.wait(0.001)
    worker.join()
    # With the lock held for the run, this thread could not have looped while it ran.
    assert steps > 20


def test_the_disk_reads_back_its_fields_and_travels_by_its_options():
    import pickle

    d = simdisque.Disk.preset("hp97560", overhead=0.5)
    assert (d.cylinders, d.heads, d.sectors, d.rpm) == (1962, 19, 72, 4002)
    assert d.seek == "curve:3.24,0.4,8,0.008,383"
    assert d.overhead == 0.5 and d.blocks == 1962 * 19 * 72
    assert pickle.loads(pickle.dumps(d)) == d
    # The two-part curve at its two ends: 3.24 + 0.4·√1 and 8 + 0.008·383.
    assert d.seek_ms([0, 1, 383]).tolist() == [0.0, 3.24 + 0.4, 8 + 0.008 * 383]
    assert simdisque.policies("vr,bsatf:3,fifo") == ["VR:0.2", "BSATF:3", "FCFS"]
    assert "ostep" in simdisque.presets().name.tolist()
