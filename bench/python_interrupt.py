#!/usr/bin/python3
"""How long Ctrl-C takes to stop the Python module's long calls: SIGINT 5 s into a run of
3 x 10^7 requests through every policy on 4 threads, and into a sweep of 5 x 10^6 requests
a point, and the time from the signal to KeyboardInterrupt.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_interrupt.py
"""

import os
import signal
import threading
import time

import simdisque


def delay_s(what, call, after_s=5.0):
    sent = []

    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(after_s, interrupt)
    timer.start()
    try:
        call()
        print(f"{what}: ended before the signal", flush=True)
    except KeyboardInterrupt:
        seconds = time.perf_counter() - sent[0]
        print(f"{what}: KeyboardInterrupt {1000 * seconds:.0f} ms after SIGINT", flush=True)
    finally:
        timer.cancel()


def main():
    disk = simdisque.Disk.preset("hp97560")
    load = simdisque.workload(arrivals="poisson:40", count=30_000_000)
    delay_s("run, 3 x 10^7 requests, every policy, 4 threads, no records",
            lambda: simdisque.run(disk, load, "all", jobs=4, records=False))
    delay_s("sweep, 5 x 10^6 requests a point, every policy",
            lambda: simdisque.sweep(disk, rates=[20, 40], replications=2, count=5_000_000,
                                    progress=False))


if __name__ == "__main__":
    main()
