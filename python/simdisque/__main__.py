"""python3 -m simdisque sweep: simdisque-lab sweep, on this machine or on a Dask cluster.

It takes simdisque-lab sweep's options, described once by the lab library, and writes the
same table and the same files (PREFIX.csv, PREFIX.json, PREFIX.svg); --scheduler ADDRESS
runs each point (rate x replication) as a task on a running Dask scheduler's workers.
"""

from __future__ import annotations

import argparse
import logging
import math
import os
import re
import signal
import sys

from . import _simdisque, _sweep

BAD_INPUT = 2
FAILED = 1
PROGRAM = "python3 -m simdisque"

# How long the client waits for the scheduler to answer, in seconds.
TIMEOUT_DEFAULT_S = 5.0
TIMEOUT_MOST_S = 3600.0
# A decimal number as the tools write one: an optional +, decimals, an exponent.
_DECIMAL = re.compile(r"\+?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?")
# A scheduler's address as the docs give it: tcp:// or tls://, a host (an IPv6 one in
# brackets) and a port.
_ADDRESS = re.compile(r"(tcp|tls)://(\[[0-9A-Fa-f:.]+\]|[^\s:/\[\]@]+):([0-9]{1,5})")
# The options of the client's connection, by their attribute names.
_TLS = {"--tls-ca-file": "tls_ca_file", "--tls-cert": "tls_cert", "--tls-key": "tls_key"}


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="simdisque's modelled disk in Python: the load-curve sweep of "
        "simdisque-lab, on this machine or on a Dask cluster.",
    )
    commands = parser.add_subparsers(dest="command", required=True, metavar="COMMAND")
    sweep = commands.add_parser(
        "sweep",
        help="every policy at every arrival rate, K replications each (simdisque-lab sweep)",
        description="Runs the policies at each arrival rate of --rates, --replications "
        "times (replication i with seed S+i), prints the table and writes PREFIX.csv, "
        "PREFIX.json and PREFIX.svg, as simdisque-lab sweep does.",
    )
    groups: dict[str, argparse._ArgumentGroup] = {}
    for name, value, text, group in _simdisque.sweep_options():
        if not name.startswith("--"):
            continue
        g = groups.setdefault(group, sweep.add_argument_group(group))
        if value:
            g.add_argument(name, metavar=value, help=text, dest=name)
        else:
            g.add_argument(name, action="store_const", const="", help=text, dest=name)
    cluster = sweep.add_argument_group(
        "Cluster",
        "A Dask scheduler runs whatever a client that reaches it sends: keep it on a "
        "private network or a local address, or turn on TLS (docs/PYTHON.md).",
    )
    cluster.add_argument(
        "--scheduler",
        metavar="ADDRESS",
        help="a running Dask scheduler (tcp://host:8786, tls://host:8786); each point is "
        "a task on its workers, which must import simdisque. Without it, every core here",
    )
    cluster.add_argument(
        "--tls-ca-file", metavar="FILE", help="TLS: the certificate authority to trust"
    )
    cluster.add_argument("--tls-cert", metavar="FILE", help="TLS: this client's certificate")
    cluster.add_argument("--tls-key", metavar="FILE", help="TLS: this client's private key")
    cluster.add_argument(
        "--timeout",
        metavar="SECONDS",
        help="how long to wait for the scheduler to answer, more than 0 and at most "
        f"{TIMEOUT_MOST_S:g} (default {TIMEOUT_DEFAULT_S:g})",
    )
    return parser


def _quoted(text: str) -> str:
    """A token typed, quoted whole when short, else by its start and its length."""
    if len(text) <= 40:
        return f'"{text}"'
    return f'"{text[:32]}..." ({len(text)} characters)'


def _timeout_s(text: str | None) -> float:
    if text is None:
        return TIMEOUT_DEFAULT_S
    value = float(text) if _DECIMAL.fullmatch(text) else math.nan
    if not 0 < value <= TIMEOUT_MOST_S:
        raise ValueError(
            f"--timeout {_quoted(text)}: a number of seconds more than 0 and at most "
            f"{TIMEOUT_MOST_S:g}"
        )
    return value


def _check_cluster_options(args: argparse.Namespace) -> None:
    """Refuses the cluster's options that would do nothing (any of them without
    --scheduler) or that could not work (a TLS file that cannot be read, TLS files for a
    tcp:// address), before anything runs."""
    given = [o for o, name in _TLS.items() if getattr(args, name) is not None]
    if args.timeout is not None:
        given.append("--timeout")
    _timeout_s(args.timeout)
    if args.scheduler is None:
        if given:
            raise ValueError(
                f"{', '.join(given)}: only with --scheduler ADDRESS; without it the sweep "
                "runs on this machine's cores"
            )
        return
    address = _ADDRESS.fullmatch(args.scheduler)
    if not address or not 1 <= int(address.group(3)) <= 65535:
        raise ValueError(
            f"--scheduler {_quoted(args.scheduler)}: an address such as tcp://host:8786 or "
            "tls://host:8786 (a port of 1 to 65535)"
        )
    for option, name in _TLS.items():
        path = getattr(args, name)
        if path is None:
            continue
        try:
            open(path, "rb").close()
        except OSError as e:
            raise ValueError(f"{option} {_quoted(path)}: cannot be read ({e.strerror})") from None
    tls_given = [o for o in given if o.startswith("--tls-")]
    if tls_given and not args.scheduler.startswith("tls://"):
        raise ValueError(
            f"{', '.join(tls_given)}: the scheduler's address must then be tls://HOST:PORT"
        )


def _security(args: argparse.Namespace):
    """Dask's security for the scheduler's address: the TLS files given, else Dask's own
    configuration (distributed.comm.tls.* in ~/.config/dask/ or DASK_DISTRIBUTED__...).
    A tls:// address needs the certificate authority and the client's certificate, from
    one or the other; they are loaded here, so that files that are no certificates are
    named as such rather than as a scheduler that does not answer."""
    import ssl

    from distributed.security import Security

    given = {
        "tls_ca_file": args.tls_ca_file,
        "tls_client_cert": args.tls_cert,
        "tls_client_key": args.tls_key,
    }
    given = {k: v for k, v in given.items() if v is not None}
    security = Security(require_encryption=True, **given) if given else Security()
    if not args.scheduler.startswith("tls://"):
        return security
    tls = security.get_tls_config_for_role("client")
    missing = [
        f"{option} ({what})"
        for option, key, what in (
            ("--tls-ca-file", "ca_file", "the certificate authority to trust"),
            ("--tls-cert", "cert", "this client's certificate"),
        )
        if not tls.get(key)
    ]
    if missing:
        raise ValueError(
            f"--scheduler {args.scheduler}: TLS needs {' and '.join(missing)}, given as "
            "options or in Dask's configuration (distributed.comm.tls)"
        )
    try:
        security.get_connection_args("client")
    except (ssl.SSLError, OSError) as e:
        raise ValueError(
            "--tls-ca-file, --tls-cert, --tls-key: the files are not a certificate "
            f"authority, a certificate and its key ({e})"
        ) from None
    return security


def _client(args: argparse.Namespace):
    try:
        from distributed import Client
    except ImportError:
        raise ValueError(
            "--scheduler: Dask's distributed is not installed (apt install python3-distributed)"
        ) from None
    security = _security(args)
    timeout = _timeout_s(args.timeout)
    try:
        return Client(args.scheduler, timeout=timeout, security=security)
    except (ValueError, ImportError) as e:
        raise ValueError(f"--scheduler {args.scheduler}: {e}") from None
    except (OSError, TimeoutError) as e:
        raise ConnectionError(
            f"--scheduler {args.scheduler}: no Dask scheduler answered within "
            f"{timeout:g} s ({e})"
        ) from None


def main(argv: list[str] | None = None) -> int:
    args = _parser().parse_args(argv)
    given = {
        k: v for k, v in vars(args).items() if k.startswith("--") and v is not None
    }
    client = files = None
    try:
        _simdisque.sweep_size(given)  # the options refused before anything else
        _check_cluster_options(args)
        files = _simdisque.SweepFiles(given["--out"])
        if args.scheduler is not None:
            client = _client(args)
        result = _sweep.run_sweep(given, client)
        files.write(result)
        sys.stdout.write(result.table())
        sys.stdout.flush()
        return 0
    except ValueError as e:
        print(f"{PROGRAM}: {e}", file=sys.stderr)
        return BAD_INPUT
    except _sweep.ClusterError as e:
        # The client's own reports of the connection it lost would follow this line.
        logging.disable(logging.CRITICAL)
        print(f"{PROGRAM}: --scheduler {args.scheduler}: {e}", file=sys.stderr)
        return FAILED
    except (ConnectionError, OSError) as e:
        print(f"{PROGRAM}: {e}", file=sys.stderr)
        return FAILED
    finally:
        # Files not written are taken back now, not when an exception passing through
        # (Ctrl-C's) lets go of them.
        files = None
        if client is not None:
            _close(client)


def _close(client) -> None:
    """Closes the client; one whose scheduler is gone is left to the process's end."""
    try:
        client.close(timeout=2)
    except Exception:  # noqa: BLE001: the sweep's outcome is already told
        pass


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        # Ctrl-C ends it as it ends simdisque-lab, by the signal, without a traceback; what
        # was being written is taken back on the way out.
        signal.signal(signal.SIGINT, signal.SIG_DFL)
        os.kill(os.getpid(), signal.SIGINT)
