"""simdisque in Python: disk-arm scheduling on a modelled disk and on the faithful engine.

The modelled disk (the figures of ``simdisque-lab``)::

    import simdisque
    disk = simdisque.Disk.preset("hp97560")
    result = simdisque.run(disk, simdisque.workload(arrivals="poisson:40", count=100000), "all")
    result.summary          # a row per policy: the columns of simdisque-lab's JSON
    result.requests         # a row per served request: the columns of --requests
    simdisque.sweep(disk, rates=[10, 20, 30], replications=5, count=10000)

The faithful engine (the figures of ``simdisque-batch``)::

    simdisque.queue([98, 183, 37, 122, 14, 124, 65, 67], head=53, cylinders=200)
    simdisque.batch([(0, 10, 2), (5, 150, 7)], policies="all", clock="wide")

Every figure is the command-line tool's, to the last digit: the module calls the same
library, with the interpreter's lock released while a run runs, and hands the results
back as numpy arrays and DataFrames. A bad argument raises ValueError with the tool's
message, naming the argument as this module spells it (``request_size``, not the command
line's ``--request-size``). Ctrl-C stops a run or a sweep within a few milliseconds with
KeyboardInterrupt.
"""

from __future__ import annotations

import io
import json
import math
import os
import re
import tempfile
import warnings
from typing import Any, Iterable, Mapping, Sequence, Union

import numpy as np
import pandas as pd

from . import _simdisque

__version__: str = _simdisque.__version__

__all__ = [
    "Disk",
    "Workload",
    "ModelledResult",
    "FaithfulResult",
    "workload",
    "read_trace",
    "run",
    "sweep",
    "queue",
    "batch",
    "policies",
    "presets",
    "validate",
    "ValidationResult",
    "__version__",
]


def __dir__() -> list[str]:
    # What the module offers, not what it imports (np, pd, os...).
    return sorted(__all__)


def _option_text(value: Any) -> str:
    """A Python value as the command line would spell it."""
    if isinstance(value, bool):
        raise ValueError(f"{value!r}: a number or a text is expected, not a truth value")
    if isinstance(value, float):
        # repr gives the shortest decimal that reads back the same double, as the tools do.
        return repr(value) if math.isfinite(value) else str(value)
    if isinstance(value, (list, tuple)):
        return ",".join(_option_text(v) for v in value)
    return str(value)


# The tools' options that this module takes under another name than their own.
_KEYWORDS = {"--disk": "preset", "--from": "format"}

# An option as a message names it: "--request-size", not within a quoted value.
_NAMED_OPTION = re.compile(r"(?<![\w\"'-])--([a-z][a-z0-9]*(?:-[a-z0-9]+)*)")


def _keyword(option: str) -> str:
    return _KEYWORDS.get(option, option[2:].replace("-", "_"))


def _in_python(message: str) -> str:
    """A message of the tools' with every option it names spelled as this module's keyword
    argument: ``--request-size "x": ...`` is ``request_size "x": ...``."""
    return _NAMED_OPTION.sub(lambda m: _keyword(m.group(0)), message)


def _unsendable(args: tuple[Any, ...]) -> Union[str, None]:
    """What no option of the core can hold: a text with a NUL (a path would be cut at it)
    or that is not Unicode text (a file name os.listdir decoded with lone surrogates)."""
    for options in args:
        if not isinstance(options, dict):
            continue
        for name, value in options.items():
            if not isinstance(value, str):
                continue
            name = name.lower() if name.isupper() else name  # TRACE, FILE: the argument
            if "\0" in value:
                return f"{name} {value!r}: holds a NUL character"
            try:
                value.encode("utf-8")
            except UnicodeEncodeError:
                return (f"{name} {value!r}: not Unicode text (a file name in another "
                        "encoding than UTF-8)")
    return None


def _core(function: Any, *args: Any) -> Any:
    """A call into the compiled core, its refusals in this module's words."""
    why = _unsendable(args)
    if why:
        raise ValueError(_in_python(why))
    try:
        return function(*args)
    except ValueError as e:
        raise ValueError(_in_python(str(e))) from None


def _options(**given: Any) -> dict[str, str]:
    """Keyword arguments as the tool's options: request_size=8 is --request-size 8."""
    return {
        "--" + name.replace("_", "-"): _option_text(value)
        for name, value in given.items()
        if value is not None
    }


# ---------------------------------------------------------------------------------------
# The modelled disk


class Disk:
    """A modelled disk: a geometry, a platter turning at rpm, a seek curve, an overhead.

    ``Disk.preset("hp97560")`` is the preset drive; ``Disk(cylinders=..., heads=...,
    sectors=..., rpm=..., seek=..., overhead=..., phase=...)`` starts from the default
    preset (``hp97560``, as ``simdisque-lab`` does) and overrides the fields given, each
    as its option: ``seek`` is written as the command line writes it,
    ``"curve:3.24,0.4,8,0.008,383"`` or ``"linear:0,40"``, ``overhead`` is the controller's
    time in ms before every seek, ``phase`` the sector position under the heads at time 0.

    The fields read back as attributes, with the preset's where none was given.
    """

    __slots__ = ("_options", "_fields")

    def __init__(
        self,
        cylinders: int | None = None,
        heads: int | None = None,
        sectors: int | None = None,
        rpm: float | None = None,
        seek: str | None = None,
        overhead: float | None = None,
        phase: float | None = None,
        *,
        preset: str | None = None,
    ) -> None:
        options = _options(
            disk=preset,
            cylinders=cylinders,
            heads=heads,
            sectors=sectors,
            rpm=rpm,
            seek=seek,
            overhead=overhead,
            phase=phase,
        )
        self._fields: dict[str, Any] = _core(_simdisque.disk, options)
        self._options = options

    @classmethod
    def load(cls, path: Union[str, "os.PathLike[str]"]) -> "Disk":
        """A described drive read from its file, as ``--disk PATH`` reads it: DiskSim's
        ``.parv`` (the whole system: the drive with its bus's cost) or ``.diskspecs`` (the
        disk alone), or the ``.json`` drive file that ``simdisque-lab drive show --format
        json`` writes. ``Disk.preset("cheetah9lp")`` gives a measured drive shipped with
        the package. A described drive has its cylinders, heads (its surfaces), rpm and
        ``blocks`` (its repr adds the drive's name and its zones); its ``sectors``, ``seek``,
        ``overhead`` and ``phase`` are None (they vary by zone or are tables). Raises
        ValueError for a file that cannot be read or is not a drive's."""
        if not isinstance(path, (str, os.PathLike)):
            raise ValueError(f"path: a drive file's path is expected, not {path!r}")
        text = os.fspath(path)
        if not isinstance(text, str) or not text:
            raise ValueError(f"path: a drive file's path is expected, not {path!r}")
        # A bare name would be taken for a preset's: a file in this folder is ./NAME.
        if "/" not in text and "." not in text:
            text = "./" + text
        return cls(preset=text)

    @classmethod
    def preset(cls, name: str, **overrides: Any) -> "Disk":
        """The preset disk of that name (``hp97560``, ``ostep``, ...), fields overridden."""
        return cls(preset=name, **overrides)

    @property
    def name(self) -> str:
        """The preset the disk started from."""
        return self._fields["preset"]

    @property
    def cylinders(self) -> int:
        return self._fields["cylinders"]

    @property
    def heads(self) -> int:
        return self._fields["heads"]

    @property
    def sectors(self) -> int:
        """Sectors a track, 512 bytes each."""
        return self._fields["sectors"]

    @property
    def rpm(self) -> float:
        return self._fields["rpm"]

    @property
    def seek(self) -> str:
        """The seek curve as the command line writes it."""
        return self._fields["seek"]

    @property
    def overhead(self) -> float:
        """The controller's time before every seek, in ms."""
        return self._fields["overhead"]

    @property
    def phase(self) -> float:
        """The sector position under the heads at time 0."""
        return self._fields["phase"]

    @property
    def blocks(self) -> int:
        """The disk's capacity in 512-byte blocks: cylinders × heads × sectors (a described
        drive's, as its zones give it)."""
        if "blocks" in self._fields:
            return self._fields["blocks"]
        return self.cylinders * self.heads * self.sectors

    def seek_ms(self, cylinders: Union[int, Sequence[int], np.ndarray]) -> Any:
        """The seek time in ms for a distance (or an array of distances) in cylinders."""
        d = _distances(cylinders)
        times = _core(_simdisque.seek_ms, self._options, d.ravel())
        return float(times[0]) if d.ndim == 0 else times.reshape(d.shape)

    @property
    def options(self) -> dict[str, str]:
        """The disk as simdisque-lab's options: {"--disk": "hp97560", ...}."""
        return dict(self._options)

    def __reduce__(self):
        # A disk travels to a Dask worker as its options, and is checked again there.
        return (_disk_from_options, (self._options,))

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Disk) and self._fields == other._fields

    def __hash__(self) -> int:
        return hash(tuple(sorted(self._fields.items())))

    def __repr__(self) -> str:
        f = self._fields
        if "drive" in f:
            return (
                f"Disk(preset={f['preset']!r}, drive={f['drive']!r}, cylinders={f['cylinders']}, "
                f"heads={f['heads']}, zones={f['zones']}, blocks={f['blocks']}, rpm={f['rpm']!r})"
            )
        return (
            f"Disk(preset={f['preset']!r}, cylinders={f['cylinders']}, heads={f['heads']}, "
            f"sectors={f['sectors']}, rpm={f['rpm']!r}, seek={f['seek']!r}, "
            f"overhead={f['overhead']!r}, phase={f['phase']!r})"
        )


def _distances(cylinders: Any) -> np.ndarray:
    """Seek distances as whole cylinders of 0 or more; anything else is a ValueError, never
    wrapped round (-1 as an unsigned 64-bit number is 2^64 - 1)."""
    d = np.asarray(cylinders)
    if d.dtype.kind == "u":
        return d.astype(np.uint64)
    if d.dtype.kind == "i" and not (d < 0).any():
        return d.astype(np.uint64)
    if d.dtype.kind == "f" and np.isfinite(d).all() and (d == np.floor(d)).all():
        if not (d < 0).any() and not (d >= 2.0**64).any():
            return d.astype(np.uint64)
    bad = next(
        (v for v in d.ravel().tolist()
         if not isinstance(v, (int, float)) or isinstance(v, bool) or not math.isfinite(v)
         or v < 0 or v != math.floor(v) or v >= 2**64),
        d.ravel().tolist()[0] if d.size else None,
    )
    raise ValueError(
        f"seek_ms: a distance is a whole number of cylinders, 0 or more, not {bad!r}"
    )


def _disk_from_options(options: dict[str, str]) -> Disk:
    disk = Disk.__new__(Disk)
    disk._fields = _core(_simdisque.disk, options)
    disk._options = dict(options)
    return disk


def presets() -> pd.DataFrame:
    """The preset disks: name, fields and the source of their figures."""
    return pd.DataFrame(_simdisque.presets())


def policies(names: Union[str, Sequence[str]] = "all") -> list[str]:
    """The policies a list names, as every output prints them: ``policies("vr,bsatf:3")``
    is ``["VR:0.2", "BSATF:3"]``; ``"all"`` is every policy of the table with its default."""
    return _core(_simdisque.policy_names, _option_text(names))


class Workload:
    """A synthetic workload: the command line's workload options, drawn against a disk.

    Made by :func:`workload`; ``run`` draws its requests on the run's disk, as
    ``simdisque-lab run`` does. ``requests(disk)`` gives them as a DataFrame.
    """

    __slots__ = ("_options",)

    def __init__(self, options: Mapping[str, str]) -> None:
        self._options = dict(options)

    @property
    def options(self) -> dict[str, str]:
        """The workload as simdisque-lab's options: {"--arrivals": "poisson:40", ...}."""
        return dict(self._options)

    def requests(self, disk: Disk | None = None) -> pd.DataFrame:
        """The requests drawn on the disk (the default preset's when none), in arrival
        order: columns ``time_ms, block, sectors, op``, as a request file holds them."""
        options = {**(disk._options if disk is not None else {}), **self._options}
        return _requests_frame(_core(_simdisque.generate, options))

    def with_options(self, **changes: Any) -> "Workload":
        """The same workload with some options changed: ``w.with_options(seed=2)``."""
        return workload(**{**self._keywords(), **changes})

    def _keywords(self) -> dict[str, str]:
        return {k[2:].replace("-", "_"): v for k, v in self._options.items()}

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Workload) and self._options == other._options

    def __repr__(self) -> str:
        args = ", ".join(f"{k}={v!r}" for k, v in self._keywords().items())
        return f"workload({args})"


def workload(
    arrivals: str | None = None,
    count: int | None = None,
    seed: int | None = None,
    request_size: int | None = None,
    reads: float | None = None,
    addresses: str | None = None,
    **more: Any,
) -> Workload:
    """A synthetic workload, with ``simdisque-lab``'s options and defaults.

    ``arrivals``: ``"poisson:RATE"`` (requests a second; the default is ``poisson:20``),
    ``"constant:RATE"`` or ``"onoff:RATE,ON_MS,OFF_MS"``; ``count`` requests (10000);
    ``seed`` (1); ``request_size`` in sectors (8); ``reads``, the fraction of reads (1);
    ``addresses``: ``"uniform"``, ``"hot:F,P"`` or ``"sequential:LEN"``. Further options of
    the command line are taken by their name in snake case.

    The same options and seed give the same requests on every machine, and the same as
    the command line's. Raises ValueError with the tool's message on a bad option.
    """
    options = _options(
        arrivals=arrivals,
        addresses=addresses,
        request_size=request_size,
        reads=reads,
        count=count,
        seed=seed,
        **more,
    )
    _core(_simdisque.check_workload, options)
    return Workload(options)


_REQUEST_COLUMNS = ("time_ms", "block", "sectors", "op")


def _requests_frame(columns: Mapping[str, np.ndarray]) -> pd.DataFrame:
    frame = pd.DataFrame(
        {
            "time_ms": columns["time_ms"],
            "block": columns["block"],
            "sectors": columns["sectors"],
            "op": pd.Categorical.from_codes(columns["op"], categories=["R", "W"]),
        }
    )
    return frame


def read_trace(
    format: str,
    path: Union[str, "os.PathLike[str]"],
    device: Union[str, int, Sequence[int], None] = None,
    *,
    disk: Disk | None = None,
) -> pd.DataFrame:
    """The requests of a block trace, as ``simdisque-lab run --from FORMAT FILE`` reads
    them: columns ``time_ms, block, sectors, op``, sorted by time (ties in file order) and
    timed from the first, ready for ``run(disk, requests)``.

    ``format``: ``"blkparse"``, ``"spc"``, ``"msr"``, ``"disksim"`` or ``"validate"``;
    ``device`` keeps one device's requests (``"8,16"`` or ``(8, 16)`` for blkparse, the ASU,
    DiskNumber or device number otherwise); ``disk`` (the default preset's when none) is
    the disk whose capacity a block beyond it is folded into, as the command line does.
    Raises ValueError with the tool's message on a bad line, naming the file and the line.
    """
    if not isinstance(path, (str, os.PathLike)) or not isinstance(os.fspath(path), str):
        raise ValueError(f"path: a trace file's path is expected, not {path!r}")
    options = {
        **(disk._options if disk is not None else {}),
        "--from": _option_text(format),
        "FILE": os.fspath(path),
    }
    if device is not None:
        options["--device"] = _option_text(device)
    return _requests_frame(_core(_simdisque.generate, options))


def _request_arrays(
    requests: Any, disk: Disk
) -> tuple[np.ndarray, np.ndarray, np.ndarray, np.ndarray]:
    """A DataFrame, a mapping of arrays or a tuple of four arrays, as the engine's columns,
    held to a request file's rules; a bad request is named by its row, counted from 1 as a
    file's lines are."""
    if isinstance(requests, pd.DataFrame):
        missing = [c for c in _REQUEST_COLUMNS if c not in requests.columns]
        if missing:
            raise ValueError(
                "requests: the columns time_ms, block, sectors, op are needed; missing "
                + ", ".join(missing)
            )
        columns = [requests[c].to_numpy() for c in _REQUEST_COLUMNS]
    elif isinstance(requests, Mapping):
        columns = [np.asarray(requests[c]) for c in _REQUEST_COLUMNS]
    elif isinstance(requests, (tuple, list)) and len(requests) == 4:
        columns = [np.asarray(c) for c in requests]
    else:
        raise ValueError(
            "requests: a workload(...), or a DataFrame (or four arrays) with the request "
            "file's fields time_ms, block, sectors, op"
        )
    time_ms, block, sectors, op = columns
    if any(c.ndim != 1 for c in columns):
        raise ValueError("requests: time_ms, block, sectors and op must each be one column")
    n = len(time_ms)
    if any(len(c) != n for c in columns):
        raise ValueError("requests: the columns time_ms, block, sectors, op differ in length")
    if n == 0:
        raise ValueError("requests: no request, as a request file without one is refused")
    for name, column in zip(_REQUEST_COLUMNS[:3], columns[:3]):
        if column.dtype.kind not in "iuf":
            raise ValueError(f"requests: {name} must hold numbers")
    _check_requests(time_ms, block, sectors, op, disk.blocks)
    return (
        np.ascontiguousarray(time_ms, dtype=np.float64),
        np.ascontiguousarray(block, dtype=np.uint64),
        np.ascontiguousarray(sectors, dtype=np.uint32),
        (np.asarray(op, dtype=object) == "W").astype(np.uint8),
    )


def _check_requests(
    time_ms: np.ndarray, block: np.ndarray, sectors: np.ndarray, op: np.ndarray, blocks: int
) -> None:
    """Raises ValueError for the first request that a request file's line would not be,
    with that line's first fault, in the order the file's reader checks them."""
    with np.errstate(invalid="ignore"):
        t = time_ms.astype(np.float64)
        b = block.astype(np.float64) if block.dtype.kind == "f" else block
        s = sectors.astype(np.float64) if sectors.dtype.kind == "f" else sectors
        ops = np.asarray(op, dtype=object)
        disk = f"the disk (blocks 0..{blocks - 1})"
        # R or W exactly, as a file writes them: a lower-case r is no operation there.
        is_op = (ops == "R") | (ops == "W")
        rules = [
            (~np.isfinite(t), lambda i: f"time_ms {t[i]!r} is not a number of milliseconds"),
            (np.signbit(t), lambda i: f"time_ms {t[i]!r} is negative"),
        ]
        for name, v, most in (("block", b, 2**64 - 1), ("sectors", s, 2**32 - 1)):
            if v.dtype.kind == "f":
                rules.append((~(np.floor(v) == v), lambda i, v=v, name=name:
                              f"{name} {v[i]!r} is not a whole number"))
            rules.append((v < 0, lambda i, v=v, name=name: f"{name} {v[i]} is negative"))
            rules.append((v > most, lambda i, v=v, name=name: f"{name} {v[i]} is out of range"))
        rules += [
            (~is_op, lambda i: f"op {ops[i]!r} is neither R nor W"),
            (s == 0, lambda i: "a request of 0 sectors"),
            (b >= blocks, lambda i: f"block {int(b[i])} is beyond {disk}"),
            (s > blocks - np.minimum(b, blocks),
             lambda i: f"the request of {int(s[i])} sectors from block {int(b[i])} runs past "
                       f"the end of {disk}"),
        ]
    faults = [np.asarray(mask, dtype=bool) for mask, _ in rules]
    anywhere = np.logical_or.reduce(faults)
    if not anywhere.any():
        return
    row = int(np.argmax(anywhere))
    for mask, message in zip(faults, (m for _, m in rules)):
        if mask[row]:
            raise ValueError(f"requests: request {row + 1}: {message(row)}")


class ModelledResult:
    """A modelled run: ``summary`` (a row per policy, the columns of ``simdisque-lab``'s
    JSON under its keys) and ``requests`` (a row per served request per policy, the
    columns of the ``--requests`` CSV, each policy in service order)."""

    def __init__(self, raw: Mapping[str, Any]) -> None:
        self._raw = raw
        self.summary: pd.DataFrame = pd.DataFrame(raw["summary"])
        self.requests: pd.DataFrame | None = _records_frame(raw["records"])
        #: The run's disk and workload as the JSON's "disk" and "workload" give them.
        self.disk: dict[str, Any] = json.loads(raw["disk"])
        self.workload: dict[str, Any] = json.loads(raw["workload"])

    def json(self) -> str:
        """The run as ``simdisque-lab run --format json`` prints it."""
        return self._raw["json"]

    def __repr__(self) -> str:
        return f"<simdisque.ModelledResult: {len(self.summary)} policies>\n{self.summary}"


def _records_frame(records: Mapping[str, Any] | None) -> pd.DataFrame | None:
    if records is None:
        return None
    frame = {}
    for name, column in records.items():
        if name == "policy":
            frame[name] = pd.Categorical.from_codes(column, categories=records["policy_names"])
        elif name == "op":
            frame[name] = pd.Categorical.from_codes(column, categories=["R", "W"])
        elif name != "policy_names":
            frame[name] = column
    # The columns are the engine's own arrays: wrapped, not copied into blocks of one dtype.
    return pd.DataFrame(frame, copy=False)


def run(
    disk: Disk,
    requests: Union[Workload, pd.DataFrame, Mapping[str, Any], Sequence[Any]],
    policies: Union[str, Sequence[str]] = "all",
    *,
    warmup: int = 0,
    jobs: int | None = None,
    records: bool = True,
) -> ModelledResult:
    """Runs the policies on the modelled disk, as ``simdisque-lab run`` does.

    ``requests`` is a :func:`workload` (drawn on this disk), or a DataFrame (or four
    arrays, or a mapping) with the request file's fields ``time_ms, block, sectors, op``
    (``op`` R or W), in input order; the run takes them by time, ties in input order.
    ``policies``: a list or a comma-separated text (``"fcfs,satf,vr:0.2"``), ``"all"`` for
    every policy. ``warmup`` leaves the first arrivals out of the figures; ``jobs`` is the
    number of threads (every core by default; the results do not depend on it);
    ``records=False`` leaves the per-request records out.

    Returns a :class:`ModelledResult`. Raises ValueError with the tool's message.
    """
    if not isinstance(disk, Disk):
        raise ValueError("disk: a simdisque.Disk is expected")
    options = {**disk._options, **_options(policies=policies, jobs=jobs)}
    if warmup:
        options["--warmup"] = _option_text(warmup)
    if isinstance(requests, Workload):
        options.update(requests._options)
        raw = _core(_simdisque.run, options, None, records)
    else:
        raw = _core(_simdisque.run, options, _request_arrays(requests, disk), records)
    return ModelledResult(raw)


# ---------------------------------------------------------------------------------------
# Sweeps


def sweep(
    disk: Disk,
    rates: Iterable[float],
    policies: Union[str, Sequence[str]] = "all",
    replications: int = 5,
    count: int | None = None,
    seed: int | None = None,
    client: Any = None,
    *,
    warmup: int = 0,
    jobs: int | None = None,
    out: str | None = None,
    progress: bool | None = None,
    **workload_options: Any,
) -> pd.DataFrame:
    """The load curve: every policy at every rate, ``replications`` times, as
    ``simdisque-lab sweep`` runs it; replication i of every point uses seed + i.

    Returns a DataFrame with the columns of the sweep's CSV (``policy, rate_per_s,
    mean_ms, mean_ci95_ms, p95_ms, p95_ci95_ms, utilisation``, then ``p50_ms, p99_ms,
    p999_ms, max_ms`` and ``cv2``, each followed by its half-width, and
    ``utilisation_ci95``: the means over the replications of each run's figure, and the
    half-widths of Student's 95 % intervals), the same numbers as the command line's.

    Without a client the points run on this machine's cores, ``jobs`` points at once (every
    core by default; the results do not depend on it); with a ``distributed.Client`` each
    point (rate × replication) is a Dask task on the cluster's workers, which must import
    simdisque too, and ``jobs`` is not used. ``warmup`` leaves each run's first arrivals out
    of its figures, as in :func:`run`. ``out`` also writes PREFIX.csv, PREFIX.json and
    PREFIX.svg, as ``--out`` does. ``progress`` draws a bar on standard error; by default,
    when it is a terminal. Further keyword arguments are the workload's (:func:`workload`).
    """
    from . import _sweep

    try:
        return _sweep.sweep(
            disk,
            rates,
            policies=policies,
            replications=replications,
            count=count,
            seed=seed,
            client=client,
            warmup=warmup,
            out=out,
            progress=progress,
            workload_options={**workload_options, "jobs": jobs},
        )
    except ValueError as e:
        raise ValueError(_in_python(str(e))) from None


# ---------------------------------------------------------------------------------------
# Validation: a real drive against its measurement


class ValidationResult:
    """A measurement replayed on a drive, as ``simdisque-lab validate`` reports it.

    ``rms_ms``, ``baseline_rms_ms`` (the drive's mechanics alone: no cache, no bus) and
    ``disksim_rms_ms`` (DiskSim's published figure, None where unknown); ``figures``, the
    JSON's figures as a dict (``all``, ``reads``, ``writes``: None for a subset without a
    request); ``summary``, a row per subset with the CSV's columns; ``requests``, a row per
    request in trace order: the service as ``run``'s records give it, with ``measured_ms``
    beside ``response_ms``, ``baseline_ms`` and ``cache_hit``."""

    def __init__(self, raw: Mapping[str, Any]) -> None:
        self._raw = raw
        self.figures: dict[str, Any] = json.loads(raw["json"])
        self.rms_ms: float = self.figures["rms_ms"]
        self.baseline_rms_ms: float = self.figures["baseline_rms_ms"]
        self.disksim_rms_ms: float | None = self.figures["disksim_rms_ms"]
        self.summary: pd.DataFrame = pd.read_csv(io.StringIO(raw["csv"]))
        records = raw["records"]
        self.requests: pd.DataFrame | None = None
        if records is not None:
            frame = dict(records)
            frame["op"] = pd.Categorical.from_codes(records["op"], categories=["R", "W"])
            frame["cache_hit"] = np.asarray(records["cache_hit"], dtype=bool)
            self.requests = pd.DataFrame(frame)

    def json(self) -> str:
        """The figures as ``simdisque-lab validate --format json`` prints them."""
        return self._raw["json"]

    def table(self) -> str:
        """The figures as ``simdisque-lab validate`` prints them."""
        return self._raw["table"]

    def svg(self) -> str:
        """The measured, simulated and mechanics-alone distributions, as ``--cdf`` draws
        them."""
        return self._raw["svg"]

    def __repr__(self) -> str:
        known = "" if self.disksim_rms_ms is None else f", DiskSim's {self.disksim_rms_ms}"
        return (
            f"<simdisque.ValidationResult: {self.figures['requests']} requests, rms "
            f"{self.rms_ms:.3f} ms{known}>"
        )


def validate(
    disk: Disk,
    trace: Union[str, "os.PathLike[str]"],
    *,
    format: str = "validate",
    records: bool = True,
) -> ValidationResult:
    """Replays a real drive's measured requests on the disk, as ``simdisque-lab validate
    --disk ... --from validate TRACE`` does: one request at a time in file order, each
    issued the trace's wait after the previous one completes, and the simulated response
    times held against the measured ones.

    ``disk``: a :class:`Disk`, a described drive (``Disk.preset("cheetah9lp")``,
    ``Disk.load("drive.parv")``) or a plain one; ``trace``: the path of a DiskSim
    validation trace (``format`` its format, ``"validate"``); ``records=False`` leaves the
    per-request frame out. Returns a :class:`ValidationResult`. Raises ValueError with the
    tool's message (a trace's bad line named by its number).
    """
    if not isinstance(disk, Disk):
        raise ValueError("disk: a simdisque.Disk is expected")
    if not isinstance(trace, (str, os.PathLike)) or not os.fspath(trace):
        raise ValueError(f"trace: a validation trace's path is expected, not {trace!r}")
    path = os.fspath(trace)
    if not isinstance(path, str):
        raise ValueError(f"trace: a validation trace's path is expected, not {trace!r}")
    options = {**disk._options, "--from": _option_text(format), "TRACE": path}
    return ValidationResult(_core(_simdisque.validate, options, bool(records)))


# ---------------------------------------------------------------------------------------
# The faithful engine


class FaithfulResult:
    """A run of the faithful engine, with the figures of ``simdisque-batch``'s JSON under
    English names (the JSON's key in brackets):

    - ``passes`` (``temps``): the passes the run made, in ticks of 0.1 ms;
    - ``summary``, a row per policy: ``policy`` (``name``), ``last_service_tick``
      (``tempsdernier``), ``served``, ``unserved``, ``track_moves``, ``sector_moves``,
      ``mean_response_ticks`` (``mean_response``; NaN when nothing was served),
      ``max_response_ticks`` (``max_response``), ``head_movement``;
    - ``order``, each policy's service order (``order``): cylinders for a queue, tracks
      otherwise, as numpy arrays;
    - ``log``, every service (``log``): a DataFrame of ``policy, tick, track, sector``;
    - for a queue, ``steps`` (``steps``), each policy's schedule step by step: a DataFrame
      of ``from, to, distance, cumulative, request`` (the request's index in the queue,
      <NA> for a trip that serves nothing), and ``summary.average_seek``
      (``average_seek``; NaN when nothing was served); for timed requests ``steps`` is
      empty and ``summary`` has no ``average_seek``.
    """

    def __init__(self, raw: Mapping[str, Any]) -> None:
        self._raw = raw
        if raw["warning"]:
            warnings.warn(raw["warning"], stacklevel=3)
        # A policy that left requests unserved is told as the runner's table tells it, one
        # line a policy saying why, so that a script hears of it without reading the table.
        for line in raw["table"].splitlines():
            if line.startswith("Warning: "):
                warnings.warn(line[len("Warning: "):], stacklevel=3)
        self.passes: int = raw["passes"]
        self.summary: pd.DataFrame = pd.DataFrame(raw["summary"])
        names = list(raw["summary"]["policy"])
        self.order: dict[str, np.ndarray] = dict(zip(names, raw["order"]))
        self.steps: dict[str, pd.DataFrame] = {}
        if raw["steps"]:
            self.summary["average_seek"] = raw["average_seek"]
            for name, c in zip(names, raw["steps"]):
                frame = pd.DataFrame({k: c[k] for k in ("from", "to", "distance", "cumulative")})
                request = pd.array(c["request"], dtype="Int64")
                request[request < 0] = pd.NA
                frame["request"] = request
                self.steps[name] = frame
        log = raw["log"]
        self.log: pd.DataFrame = pd.DataFrame(
            {
                "policy": pd.Categorical.from_codes(log["policy"], categories=names),
                "tick": log["tick"],
                "track": log["track"],
                "sector": log["sector"],
            }
        )

    def json(self) -> str:
        """The run as ``simdisque-batch --format json`` prints it."""
        return self._raw["json"]

    def table(self) -> str:
        """The run as ``simdisque-batch`` prints it: the figures, the warnings of requests
        left unserved and the completion logs; for a queue, head movements and orders."""
        return self._raw["table"]

    def __repr__(self) -> str:
        return f"<simdisque.FaithfulResult: {self.passes} passes>\n{self.summary}"


def queue(
    queue: Sequence[int],
    head: int,
    cylinders: int | None = None,
    direction: str | None = None,
    policies: Union[str, Sequence[str]] | None = None,
    *,
    previous: int | None = None,
    steps: bool = False,
) -> FaithfulResult:
    """A textbook queue, as ``simdisque-batch --queue`` runs it: every request due at
    once on a disk of ``cylinders`` cylinders (200), the head on cylinder ``head``, moving
    ``direction`` ``"up"`` (the default) or ``"down"``, or coming from ``previous``.

    ``simdisque.queue([98, 183, 37, 122, 14, 124, 65, 67], head=53, policies="all")``
    gives the textbook's head movements in ``summary.head_movement``, the service
    orders in ``order`` and each schedule step by step in ``steps``; ``steps=True``
    writes the steps into ``json()`` and ``table()`` too, as ``--steps`` does.
    """
    options = _options(
        queue=list(queue),
        head=head,
        cylinders=cylinders,
        direction=direction,
        previous=previous,
        policies=policies,
    )
    if steps:
        options["--steps"] = ""
    return FaithfulResult(_core(_simdisque.faithful, options))


def batch(
    requests: Union[str, os.PathLike, pd.DataFrame, Sequence[Sequence[int]], None] = None,
    policies: Union[str, Sequence[str]] | None = None,
    clock: str | None = None,
    *,
    order: str | None = None,
    max_ms: float | None = None,
    tracks: int | None = None,
    sectors: int | None = None,
    start: Union[str, Sequence[int], None] = None,
    rotation: int | None = None,
    scan_direction: int | None = None,
    track_time: float | None = None,
    sector_time: float | None = None,
) -> FaithfulResult:
    """Timed requests on the faithful engine, as ``simdisque-batch`` runs a request file.

    ``requests``: a DataFrame with columns ``time_ms, track, sector``, a list of
    ``(time_ms, track, sector)`` triples, a request file's path, or None for the program's
    nine default requests. ``policies``: ``"all"``, a list or a comma-separated text (the
    program's FIFO, PCTR, SCAN by default); ``clock``: ``"faithful"`` (the program's
    16-bit fields) or ``"wide"``; ``order``: ``"entry"`` (the entry screen's) or ``"file"``.
    The disk's keyword arguments are the batch runner's options: ``tracks``, ``sectors``,
    ``start`` (``(track, sector)``), ``rotation``, ``scan_direction``, ``track_time`` and
    ``sector_time`` (ms). A policy that leaves requests unserved (timed after the run's
    end, off the disk, still pending at ``max_ms``) gives the runner's warning, saying why,
    as a Python warning.
    """
    options = _options(
        policies=policies,
        clock=clock,
        order=order,
        max_ms=max_ms,
        tracks=tracks,
        sectors=sectors,
        start=start,
        rotation=rotation,
        scan_direction=scan_direction,
        track_time=track_time,
        sector_time=sector_time,
    )
    if requests is None:
        options["--defaults"] = ""
        return FaithfulResult(_core(_simdisque.faithful, options))
    if isinstance(requests, (str, os.PathLike)):
        options["FILE"] = os.fspath(requests)
        return FaithfulResult(_core(_simdisque.faithful, options))
    # The requests go through the batch runner's own request-file reader, so that they are
    # checked, timed and ordered exactly as the same lines in a file would be.
    with tempfile.TemporaryDirectory(prefix="simdisque-") as folder:
        path = os.path.join(folder, "requests")
        with open(path, "w", encoding="ascii") as f:
            f.write(_triples_text(requests))
        options["FILE"] = path
        try:
            return FaithfulResult(_core(_simdisque.faithful, options))
        except ValueError as e:
            raise ValueError(str(e).replace(path, "requests")) from None


def _triples_text(requests: Any) -> str:
    """The requests as a request file's lines: "TIME_MS TRACK SECTOR"."""
    if isinstance(requests, pd.DataFrame):
        missing = [c for c in ("time_ms", "track", "sector") if c not in requests.columns]
        if missing:
            raise ValueError(
                "requests: the columns time_ms, track, sector are needed; missing "
                + ", ".join(missing)
            )
        rows = zip(requests["time_ms"], requests["track"], requests["sector"])
    else:
        rows = requests
    lines = []
    # Counted from 1, as the reader counts the lines they become.
    for i, row in enumerate(rows, start=1):
        try:
            time_ms, track, sector = row
        except (TypeError, ValueError):
            raise ValueError(
                f"requests:{i}: a (time_ms, track, sector) triple is expected"
            ) from None
        lines.append(f"{_number_text(time_ms)} {_number_text(track)} {_number_text(sector)}\n")
    return "".join(lines)


def _number_text(v: Any) -> str:
    if isinstance(v, (float, np.floating)) and float(v).is_integer():
        return str(int(v))
    return str(v)
