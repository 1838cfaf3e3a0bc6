#!/usr/bin/python3
"""The Python module's sweep: this machine's cores against a Dask LocalCluster of
single-threaded worker processes, and what the distributed path costs per task.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_sweep.py

The default is the full sweep (20 rates x every policy x 30 replications x 10^5 requests,
about 15 s a path on 15 cores, a point 0.2 s of one core); --replications and --count make
it smaller. The cluster listens on 127.0.0.1 only.
"""

import argparse
import os
import sys
import time

import simdisque


def timed(what, call):
    start = time.perf_counter()
    result = call()
    seconds = time.perf_counter() - start
    print(f"{what}: {seconds:.2f} s", flush=True)
    return result, seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rates", type=int, default=20, help="rates, 2.5 a second apart")
    parser.add_argument("--replications", type=int, default=30)
    parser.add_argument("--count", type=int, default=100000)
    parser.add_argument("--workers", type=int, default=15)
    parser.add_argument("--overhead-points", type=int, default=600,
                        help="tasks of one request each, for the cost per task")
    args = parser.parse_args()

    import distributed

    disk = simdisque.Disk.preset("hp97560")
    rates = [2.5 * (i + 1) for i in range(args.rates)]
    sweep = dict(rates=rates, replications=args.replications, count=args.count, seed=1,
                 policies="all", progress=False)
    points = len(rates) * args.replications
    print(f"sweep: {len(rates)} rates x {len(simdisque.policies('all'))} policies x "
          f"{args.replications} replications x {args.count} requests = {points} points; "
          f"{os.cpu_count()} cores", flush=True)

    local, local_s = timed("local cores, no client", lambda: simdisque.sweep(disk, **sweep))
    # Two points of the middle rate one after the other on one thread: a point's cost.
    middle = dict(sweep, rates=[rates[len(rates) // 2]], replications=2, jobs=1)
    _, two_s = timed(f"two points at {middle['rates'][0]:g} a second on one core",
                     lambda: simdisque.sweep(disk, **middle))
    print(f"a point: {two_s / 2:.2f} s of one core", flush=True)
    cluster = distributed.LocalCluster(n_workers=args.workers, threads_per_worker=1,
                                       processes=True, host="127.0.0.1",
                                       dashboard_address="127.0.0.1:0",
                                       worker_dashboard_address="127.0.0.1:0",
                                       silence_logs=40)
    with cluster, distributed.Client(cluster) as client:
        # The workers import the module once before the clock starts.
        client.run(lambda: __import__("simdisque") and None)
        spread, spread_s = timed(f"LocalCluster, {args.workers} single-threaded workers",
                                 lambda: simdisque.sweep(disk, client=client, **sweep))
        if not spread.equals(local):
            sys.exit("the distributed sweep differs from the local one")
        print(f"distributed / local: {spread_s / local_s:.2f}")

        # Points of a single request: what is left is the cost of a task.
        k = max(2, args.overhead_points // 2)
        tiny = dict(rates=[10, 20], replications=k, count=1, seed=1, policies="fcfs",
                    progress=False)
        _, tiny_local_s = timed(f"{2 * k} one-request points, local",
                                lambda: simdisque.sweep(disk, **tiny))
        _, tiny_s = timed(f"{2 * k} one-request points, distributed",
                          lambda: simdisque.sweep(disk, client=client, **tiny))
        print(f"distributed path: {1000 * (tiny_s - tiny_local_s) / (2 * k):.2f} ms a task "
              f"(a task's wall time on the cluster, {args.workers} at once)")


if __name__ == "__main__":
    main()
