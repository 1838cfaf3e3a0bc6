"""A sweep or run larger than the machine is refused before it starts, as the command does."""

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
