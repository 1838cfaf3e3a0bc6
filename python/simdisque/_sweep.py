"""Sweeps: the local cores through the lab library, or a Dask task per point on a cluster."""

from __future__ import annotations

import sys
from typing import Any, Callable, Iterable, Mapping

import numpy as np
import pandas as pd

from . import _simdisque

NO_PREFIX = "-"


class ClusterError(ConnectionError):
    """The cluster could not run the sweep: its scheduler went away, or its workers cannot
    import the module. Nothing was written."""


def sweep_options(
    disk: Any,
    rates: Iterable[float],
    *,
    warmup: int,
    workload_options: Mapping[str, Any],
    **named: Any,
) -> dict[str, str]:
    """The call as simdisque-lab sweep's options: ``named`` are the sweep's own keywords
    (policies, replications, count, seed, out), each the option of its name."""
    from . import Disk, _option_text, _options

    if not isinstance(disk, Disk):
        raise ValueError("disk: a simdisque.Disk is expected")
    if isinstance(rates, (int, float)):
        rates = [rates]
    options = {**disk._options, **_options(rates=list(rates), **named, **workload_options)}
    if warmup:
        options["--warmup"] = _option_text(warmup)
    # The plan names an output prefix; nothing is written under it unless `out` was given.
    options.setdefault("--out", NO_PREFIX)
    return options


class Progress:
    """A bar on standard error, redrawn when it moves; nothing when off."""

    def __init__(self, on: bool, label: str = "sweep") -> None:
        self.on = on
        self.label = label
        self.shown = -1

    def __call__(self, done: int, total: int) -> None:
        if not self.on:
            return
        width = 30
        filled = done * width // total if total else width
        if filled == self.shown and done != total:
            return
        self.shown = filled
        bar = "#" * filled + "." * (width - filled)
        sys.stderr.write(f"\r{self.label} [{bar}] {done} of {total} points")
        sys.stderr.flush()

    def close(self) -> None:
        if self.on and self.shown >= 0:
            sys.stderr.write("\r" + " " * 60 + "\r")
            sys.stderr.flush()


def _progress_on(progress: bool | None) -> bool:
    if progress is not None:
        return progress
    return sys.stderr.isatty()


def point(options: dict[str, str], number: int) -> np.ndarray:
    """One point of a sweep, as a Dask task runs it on a worker."""
    return _simdisque.sweep_point(options, number)


def run_sweep(
    options: dict[str, str], client: Any = None, progress: bool | None = None
) -> Any:
    """The sweep of these options: a SweepResult of the compiled module."""
    bar = Progress(_progress_on(progress))
    try:
        if client is None:
            return _simdisque.sweep_local(options, bar if bar.on else None)
        return _distributed(options, client, bar)
    finally:
        bar.close()


def _distributed(options: dict[str, str], client: Any, told: Callable[[int, int], None]) -> Any:
    import distributed

    from concurrent.futures import CancelledError

    from distributed.comm import CommClosedError

    total = _simdisque.sweep_size(options)  # refuses bad options before anything is sent
    done = 0
    try:
        # Pure tasks: a point's key follows from its options, so a worker lost in the middle
        # has its points run again elsewhere with the same result.
        futures = client.map(point, [options] * total, range(total), pure=True)
        told(0, total)
        for future in distributed.as_completed(futures):
            if future.status != "finished":
                future.result()  # raises what the point met: a worker's error, or cancelled
            done += 1
            told(done, total)
        rows = client.gather(futures)
    except (CancelledError, CommClosedError):
        # The scheduler cancels nothing of a sweep's; its futures end so when it is gone.
        raise ClusterError(
            f"the Dask scheduler went away during the sweep ({done} of {total} points "
            "done); nothing was written"
        ) from None
    except ImportError as e:
        if (e.name or "").partition(".")[0] != "simdisque":
            raise
        raise ClusterError(
            f"the Dask workers cannot import simdisque ({e}); docs/PYTHON.md, \"How the "
            "module reaches every worker\", says how they get it"
        ) from None
    return _simdisque.sweep_gather(options, np.vstack(rows))


def sweep(
    disk: Any, rates: Iterable[float], *, client: Any, progress: bool | None, **call: Any
) -> pd.DataFrame:
    """The sweep of ``sweep_options``' keywords (``call``) on the client, or on this
    machine's cores without one."""
    options = sweep_options(disk, rates, **call)
    out = call["out"]
    files = _simdisque.SweepFiles(out) if out is not None else None
    try:
        result = run_sweep(options, client, progress)
        if files is not None:
            files.write(result)
    finally:
        # Files not written are taken back now, not when the traceback of an exception
        # passing through (Ctrl-C's) lets go of them.
        files = None
    return pd.DataFrame(result.columns())
