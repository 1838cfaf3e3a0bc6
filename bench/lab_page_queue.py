#!/usr/bin/python3
"""The lab page under a long queue: headless Chromium (through chromedriver, as the page's
tests drive it) opens lab.html#queue=... from a local server with 5,000, 20,000 and 100,000
entries (cylinders 0 to 199 drawn from a fixed seed, the head on cylinder 0, and the longest
again from the form's default head), each in a browser of its own, and reports how long the
page took to draw its answers and what the tab's renderer took in memory. It checks nothing.

    /usr/bin/python3 bench/lab_page_queue.py [PAGE_DIR] [SIZES] [--limit-mb MB] [--limit-s S]

PAGE_DIR: build/web by default (as `bash scripts/web --build-only` leaves it); SIZES: a
comma-separated list of queue lengths (5000,20000,100000 by default). A renderer that goes
past --limit-mb of resident memory (8000 by default) or --limit-s seconds (600) is stopped
and the line says so, so that a page that would take the machine's memory cannot.

The figures of a line:
  drawn       from the navigation's start to the first frame after the answers are laid
              out (the page's own clock, performance.now() in that frame)
  renderer    the tab's renderer's peak resident memory (VmHWM in /proc), the largest of
              the browser's renderers
  js heap     the page's JavaScript heap in use once drawn (DevTools' Performance metrics)
  wasm        the lab module's memory (it grows and is never given back)
  nodes       the page's DOM nodes once drawn
  layout, style
              the main thread's time in layout and in style recalculation, as DevTools'
              Performance metrics count them"""

import os
import random
import signal
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import navigateur_test as web  # noqa: E402  the server, the browser and the waits

CYLINDERS = 200
DEFAULT_HEAD = None  # the form's own head (the link says none)

DRAWN = """
const done = arguments[arguments.length - 1];
const wait = () => {
  const s = window.simdisqueLab;
  if (!s || !s.etat) return setTimeout(wait, 20);
  requestAnimationFrame(() => requestAnimationFrame(() => done({
    etat: s.etat,
    drawn_ms: performance.now(),
    message: document.getElementById('message').hidden ? ''
             : document.getElementById('message').textContent.slice(0, 200),
    wasm: s.module && s.module.HEAPU8 ? s.module.HEAPU8.length : 0,
  })));
};
wait();
"""


def renderers(root):
    """The renderer processes under chromedriver's process: pid -> (VmRSS, VmHWM) in bytes."""
    children = {}
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
            with open("/proc/%s/cmdline" % pid) as f:
                renderer = "--type=renderer" in f.read().replace("\0", " ").split()
            memory = {}
            if renderer:
                with open("/proc/%s/status" % pid) as f:
                    for line in f:
                        if line.startswith(("VmRSS:", "VmHWM:")):
                            memory[line.split(":")[0]] = int(line.split()[1]) * 1024
        except (OSError, ValueError, IndexError):
            continue
        children.setdefault(parent, []).append((int(pid), renderer, memory))
    stack = [root]
    while stack:
        for pid, renderer, memory in children.get(stack.pop(), []):
            if renderer and memory:
                found[pid] = (memory.get("VmRSS", 0), memory.get("VmHWM", 0))
            stack.append(pid)
    return found


class Watch(threading.Thread):
    """Samples the renderers every 0.2 s, keeps their peak, and kills a renderer past the
    limits (which ends the page's wait with an error)."""

    def __init__(self, root, limit_bytes, limit_s):
        super().__init__(daemon=True)
        self.root, self.limit_bytes, self.limit_s = root, limit_bytes, limit_s
        self.peak = 0
        self.stopped = None
        self.finished = threading.Event()
        self.start_time = time.monotonic()

    def run(self):
        while not self.finished.wait(0.2):
            for pid, (rss, hwm) in renderers(self.root).items():
                self.peak = max(self.peak, rss, hwm)
                elapsed = time.monotonic() - self.start_time
                if rss > self.limit_bytes or elapsed > self.limit_s:
                    self.stopped = "stopped at %.0f MB after %.0f s" % (rss / 2**20, elapsed)
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except OSError:
                        pass


def queue_of(size):
    r = random.Random(size)
    return ",".join(str(r.randrange(CYLINDERS)) for _ in range(size))


def measure(server, size, head, limit_bytes, limit_s):
    fragment = "queue=%s&cylinders=%d" % (queue_of(size), CYLINDERS)
    if head is not None:
        fragment += "&head=%d" % head
    browser = web.ouvrir_navigateur()
    browser.set_script_timeout(limit_s + 60)
    browser.set_page_load_timeout(limit_s + 60)
    watch = Watch(browser.service.process.pid, limit_bytes, limit_s)
    try:
        # A page of the same server first (its 404 page), so that the lab page opens in
        # the renderer whose metrics are enabled.
        browser.get(server.adresse + "nothing-here")
        browser.execute_cdp_cmd("Performance.enable", {})
        watch.start()
        try:
            browser.get(server.adresse + "lab.html#" + fragment)
            seen = browser.execute_async_script(DRAWN)
            metrics = {m["name"]: m["value"]
                       for m in browser.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
        except Exception as e:  # the renderer killed past the limits, or the page gone
            watch.finished.set()
            watch.join()
            return {"stopped": watch.stopped or ("failed: %s" % str(e).splitlines()[0]),
                    "peak": watch.peak}
        peak = max([watch.peak] + [hwm for _, hwm in renderers(watch.root).values()])
        watch.finished.set()
        watch.join()
        return {"seen": seen, "metrics": metrics, "peak": peak}
    finally:
        watch.finished.set()
        browser.quit()


def line(size, head, f):
    what = "%6d entries, head %s" % (size, "default (53)" if head is None else head)
    if "stopped" in f:
        return "%s: %s (renderer peak %.0f MB)" % (what, f["stopped"], f["peak"] / 2**20)
    s, m = f["seen"], f["metrics"]
    text = ("%s: drawn in %.2f s, renderer peak %.0f MB, js heap %.0f MB, wasm %.0f MB, "
            "%d nodes, layout %.2f s, style %.2f s (%s)" % (
                what, s["drawn_ms"] / 1000, f["peak"] / 2**20,
                m.get("JSHeapUsedSize", 0) / 2**20, s["wasm"] / 2**20, m.get("Nodes", 0),
                m.get("LayoutDuration", 0),
                m.get("RecalcStyleDuration", 0), s["etat"]))
    if s["message"]:
        text += "\n    the page says: " + s["message"]
    return text


def main():
    args = sys.argv[1:]
    limits = {"--limit-mb": 8000.0, "--limit-s": 600.0}
    positional = []
    while args:
        a = args.pop(0)
        if a in limits and args:
            limits[a] = float(args.pop(0))
        else:
            positional.append(a)
    page = os.path.abspath(positional[0] if positional else "build/web")
    sizes = [int(s) for s in (positional[1] if len(positional) > 1
                              else "5000,20000,100000").split(",")]
    if not os.path.isfile(os.path.join(page, "lab.html")):
        print("lab_page_queue: no lab page in %s (bash scripts/web --build-only builds it)" % page,
              file=sys.stderr)
        return 2
    cases = [(n, 0) for n in sizes] + [(max(sizes), DEFAULT_HEAD)]
    print("page: %s" % page)
    with tempfile.TemporaryDirectory(prefix="simdisque-lab-queue-") as work:
        web.TRAVAIL = work
        server = web.Serveur(page)
        try:
            for size, head in cases:
                f = measure(server, size, head, limits["--limit-mb"] * 2**20, limits["--limit-s"])
                print(line(size, head, f), flush=True)
        finally:
            server.arreter()
    return 0


if __name__ == "__main__":
    sys.exit(main())
