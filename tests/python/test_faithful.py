"""The faithful engine from Python gives simdisque-batch's figures under English names."""

import json
import warnings

import pandas as pd
import pytest

import simdisque

# The module's English names of simdisque-batch's JSON keys.
NAMES = {
    "name": "policy",
    "tempsdernier": "last_service_tick",
    "served": "served",
    "unserved": "unserved",
    "track_moves": "track_moves",
    "sector_moves": "sector_moves",
    "mean_response": "mean_response_ticks",
    "max_response": "max_response_ticks",
    "head_movement": "head_movement",
}


def assert_same_as_the_runner(result, document):
    assert result.passes == document["temps"]
    rows = result.summary.to_dict(orient="records")
    assert len(rows) == len(document["strategies"])
    for row, strategy in zip(rows, document["strategies"]):
        for key, name in NAMES.items():
            value = strategy[key]
            if value is None:
                assert pd.isna(row[name]), (strategy["name"], key)
            else:
                assert row[name] == value, (strategy["name"], key)
        assert result.order[strategy["name"]].tolist() == strategy["order"]
        log = result.log[result.log.policy == strategy["name"]]
        assert log[["tick", "track", "sector"]].values.tolist() == strategy["log"]
    assert json.loads(result.json()) == document


def test_the_textbook_queue_gives_the_runners_json(batch_tool):
    result = simdisque.queue(
        [98, 183, 37, 122, 14, 124, 65, 67], head=53, cylinders=200, direction="up",
        policies="all",
    )
    document = batch_tool.json("--queue", "98,183,37,122,14,124,65,67", "--head", "53",
                               "--cylinders", "200", "--direction", "up", "--policies", "all",
                               "--format", "json")
    assert_same_as_the_runner(result, document)
    # The textbook's figures: FCFS 640 cylinders, SSTF 236, LOOK 299.
    assert result.summary.set_index("policy").head_movement[["FIFO", "PCTR", "LOOK"]].tolist() == [
        640, 236, 299]


REQUESTS = [(0, 10, 2), (5, 150, 7), (12, 60, 0), (12, 61, 3), (40, 10, 2)]
BATCHES = {
    "the faithful clock, the program's three policies, the entry screen's order": (
        dict(), []),
    "the wide clock, every policy, a disk of its own, the file's order": (
        dict(policies="all", clock="wide", order="file", tracks=300, sectors=8, start=(20, 1),
             rotation=-1, scan_direction=-1, track_time=2.5, sector_time=0.5),
        ["--policies", "all", "--clock", "wide", "--order", "file", "--tracks", "300",
         "--sectors", "8", "--start", "20,1", "--rotation", "-1", "--scan-direction", "-1",
         "--track-time", "2.5", "--sector-time", "0.5"]),
}


@pytest.mark.parametrize("keywords, args", BATCHES.values(), ids=BATCHES.keys())
def test_timed_requests_give_the_runners_json(batch_tool, tmp_path, keywords, args):
    path = tmp_path / "requests.txt"
    path.write_text("".join(f"{t} {p} {s}\n" for t, p, s in REQUESTS))
    document = batch_tool.json(str(path), *args, "--format", "json")
    assert_same_as_the_runner(simdisque.batch(REQUESTS, **keywords), document)
    frame = pd.DataFrame(REQUESTS, columns=["time_ms", "track", "sector"])
    assert_same_as_the_runner(simdisque.batch(frame, **keywords), document)
    assert_same_as_the_runner(simdisque.batch(path, **keywords), document)


def test_requests_left_unserved_are_a_python_warning_per_policy_saying_why():
    with pytest.warns(UserWarning) as told:
        result = simdisque.batch([(0, 10, 2), (5, 150, 7)], tracks=100, start=(1, 0),
                                 policies="fifo,scan")
    assert result.summary.unserved.tolist() == [1, 1]
    assert [str(w.message) for w in told] == [
        f"{policy} left 1 of 2 requests unserved: 1 unreachable (off the disk)."
        for policy in ("FIFO", "SCAN")]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        simdisque.batch([(0, 10, 2), (5, 50, 7)], tracks=100, start=(1, 0))


def test_no_requests_are_the_programs_nine_defaults(batch_tool):
    assert_same_as_the_runner(simdisque.batch(), batch_tool.json("--defaults", "--format", "json"))


REFUSED = {
    "a track that is not a number": (
        lambda: simdisque.batch([(0, 10, 2), (5, "x", 7)]), None, "requests:2:"),
    "a request that is no triple, counted from 1 as the lines are": (
        lambda: simdisque.batch([(0, 10, 2), (5, 7)]), None, "requests:2: a (time_ms,"),
    "a decimal time on the faithful clock": (
        lambda: simdisque.batch([(0.5, 10, 2)]), None, "requests:1:"),
    "a cylinder off the disk": (
        lambda: simdisque.queue([300], head=53), ["--queue", "300", "--head", "53"], None),
    "an unknown policy": (
        lambda: simdisque.queue([1], head=0, policies="fifo,nope"),
        ["--queue", "1", "--head", "0", "--policies", "fifo,nope"], None),
    "a direction that is neither way": (
        lambda: simdisque.queue([1], head=0, direction="left"),
        ["--queue", "1", "--head", "0", "--direction", "left"], None),
    "no track": (lambda: simdisque.batch(tracks=0), ["--defaults", "--tracks", "0"], None),
}


@pytest.mark.parametrize("call, args, start", REFUSED.values(), ids=REFUSED.keys())
def test_bad_arguments_raise_value_error_with_the_runners_message(batch_tool, call, args, start):
    """The runner's message, naming the keyword where the runner names its option."""
    with pytest.raises(ValueError) as raised:
        call()
    if args is not None:
        message = batch_tool.refusal(*args)
        option = next(a for a in args if message.startswith(a + ":"))
        keyword = option[2:]  # every option of these cases is one word
        assert str(raised.value) == keyword + message[len(option):]
    else:
        assert str(raised.value).startswith(start)


def test_a_queues_steps_and_average_seeks_are_the_runners(batch_tool):
    # Every policy, so that the trips that serve nothing (SCAN's end, C-SCAN's return) are
    # among the steps.
    queue = [55, 58, 39, 18, 90, 160, 150, 38, 184]
    result = simdisque.queue(queue, head=100, policies="all", steps=True)
    document = batch_tool.json("--queue", ",".join(map(str, queue)), "--head", "100",
                               "--policies", "all", "--steps", "--format", "json")
    assert json.loads(result.json()) == document
    seeks = result.summary.set_index("policy").average_seek
    for strategy in document["strategies"]:
        steps = result.steps[strategy["name"]]
        rows = [{k: (None if pd.isna(v) else v) for k, v in row.items()}
                for row in steps.to_dict(orient="records")]
        assert rows == strategy["steps"], strategy["name"]
        assert seeks[strategy["name"]] == strategy["average_seek"]
    assert any(pd.isna(steps.request).any() for steps in result.steps.values())
    # Without steps=True the schedules are there all the same; the JSON is the runner's
    # without --steps.
    assert simdisque.queue(queue, head=100, policies="all").steps["SCAN"].equals(
        result.steps["SCAN"])
