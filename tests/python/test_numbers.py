"""Numbers passed from Python: read by the options' one syntax (text/number.h), so that a
float written with an exponent is a number like any other; out-of-range values refused with
their range; seek distances and run times that a double cannot hold refused, never
wrapped round or written as inf."""

import numpy as np
import pytest

import simdisque


def test_floats_written_with_an_exponent_are_taken_as_the_command_line_takes_them():
    assert simdisque.Disk.preset("ostep", overhead=1e-5).overhead == 1e-5
    assert simdisque.Disk(phase=5e-05).phase == 5e-05
    assert simdisque.Disk(rpm=4e3, cylinders=200.0).rpm == 4000
    assert simdisque.Disk(cylinders=2e2).cylinders == 200
    frame = simdisque.sweep(
        simdisque.Disk(), rates=[5e-05, 2e1], policies="fcfs", replications=2, count=20, jobs=1
    )
    assert list(frame["rate_per_s"]) == [5e-05, 20]


def test_bad_numbers_are_refused_with_the_kind_or_the_range():
    cases = [
        (lambda: simdisque.Disk(rpm=1e16), "rpm 1e+16 is out of range"),
        (lambda: simdisque.Disk(cylinders=2.5), "not a whole number"),
        (lambda: simdisque.Disk(cylinders=10**20), "out of range (1..4294967295)"),
        (lambda: simdisque.Disk(overhead=1e308, seek="linear:1e308,0"), "largest double"),
        (lambda: simdisque.policies("bsatf:99999999999999999999"), "out of range (1..4294967295)"),
    ]
    for make, message in cases:
        with pytest.raises(ValueError) as raised:
            make()
        assert message in str(raised.value)


def test_a_policys_parameter_is_named_without_an_exponent():
    assert simdisque.policies("bsatf:1e6,vr:1e-7,vr:2e-1") == [
        "BSATF:1000000",
        "VR:0.0000001",
        "VR:0.2",
    ]


def test_seek_distances_are_whole_cylinders_of_0_or_more():
    disk = simdisque.Disk.preset("ostep")
    assert list(disk.seek_ms([0, 1, 2])) == [0, 40, 80]
    assert list(disk.seek_ms(np.array([1.0, 3.0]))) == [40, 120]
    assert disk.seek_ms(np.uint8(2)) == 80
    for bad in ([-1, 0, 1], -1, np.array([-3]), [0.5], [float("nan")], [2**64], [True], ["1"]):
        with pytest.raises(ValueError, match="whole number of cylinders"):
            disk.seek_ms(bad)


def test_times_that_overflow_a_double_are_a_value_error():
    disk = simdisque.Disk(seek="linear:1e308,1")
    with pytest.raises(ValueError, match="overflow"):
        simdisque.run(disk, simdisque.workload(count=5), "fcfs")
