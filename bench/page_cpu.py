#!/usr/bin/python3
"""The web page's CPU during a normal-speed run: headless Chromium (through chromedriver, as
the page's tests drive it) opens the page from a local server, the keys start the default run
at normal speed, and the tab's renderer processes and the whole of Chromium are sampled from
/proc over a stretch of the run. It reports figures and checks nothing.

    /usr/bin/python3 bench/page_cpu.py [PAGE_DIR] [SECONDS]
    /usr/bin/python3 bench/page_cpu.py --lab [FRAGMENT] [PAGE_DIR] [SECONDS]

The defaults: build/web (as `bash scripts/web --build-only` leaves it) and 20 seconds.

With --lab, the lab page's modelled mode instead: lab.html#FRAGMENT (by default the largest
run the page takes, 20,000 requests on the HP 97560 under four policies) is timed from the
navigation to its first frame ready, then played by its key p at 1x and then at 16x, the CPU
sampled over SECONDS at each speed, and the tab's memory taken with that run loaded: the
page's JavaScript heap in use (DevTools' Performance metrics), the module's memory and the
renderers' resident memory (VmRSS and its peak VmHWM, from /proc). Then, in the same tab, the
time from asking for a run of 10,000 requests (LOAD_FRAGMENT) to the first frame drawn after
its tables and platters are ready, and the CPU while a saturated run (CROWD_FRAGMENT) plays
at 1x from deep in its queue."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import navigateur_test as web  # noqa: E402  the server, the browser and the waits
from lab_page_queue import renderers  # noqa: E402  the renderers' resident memory

# The title, the defaults notice, the default disks, then the run at normal speed.
DEBUT = ["x", "2", "2", "2", "<space>"]
DEPART = "x"


def mesurer(page, duree_s):
    serveur = web.Serveur(page)
    navigateur = web.ouvrir_navigateur()
    try:
        navigateur.get(serveur.adresse + "index.html")
        for i, jeton in enumerate(DEBUT):
            web.attendre_touche(navigateur, i + 1)
            web.taper(navigateur, jeton)
        web.attendre_touche(navigateur, len(DEBUT) + 1)
        web.taper(navigateur, DEPART)
        web.attendre(navigateur, "Module._simdisque_sondages() > 70", "the run under way")
        sondages = "return [Module._simdisque_sondages(), performance.now()]"
        racine = navigateur.service.process.pid
        a, ta = web.cpu_s(racine), time.monotonic()
        pa = navigateur.execute_script(sondages)
        time.sleep(duree_s)
        b, tb = web.cpu_s(racine), time.monotonic()
        pb = navigateur.execute_script(sondages)
        etat = navigateur.execute_script("return window.simdisque.etat")
    finally:
        navigateur.quit()
        serveur.arreter()
    duree = tb - ta
    return {
        "renderer": 100.0 * (b[1] - a[1]) / duree,
        "chromium": 100.0 * (b[0] - a[0]) / duree,
        "passes": (pb[0] - pa[0]) * 1000.0 / (pb[1] - pa[1]),
        "duree": duree,
        "etat": etat,
    }


LAB_FRAGMENT = "mode=modelled&disk=hp97560&count=20000&rate=40&policies=fcfs,sstf,satf,look"
LOAD_FRAGMENT = "mode=modelled&disk=hp97560&count=10000&rate=40&policies=fcfs,sstf,satf,look"
# A saturated run, played from deep in its queue: each platter draws the most pending requests
# it draws (the rest of its queue is left out).
CROWD_FRAGMENT = "mode=modelled&disk=hp97560&count=20000&rate=400&policies=fcfs,sstf,satf,look"
CROWD_MS = 40000
MODELLED = "window.simdisqueLab.modelled"

# Asks the page for a run by its link (the page runs what its link says when the link
# changes) and answers, in the first frame drawn after the run is ready, how long it took
# on the page's own clock.
LOADED = """
const [fragment, done] = arguments;
const before = window.simdisqueLab.modelled.csv;
const start = performance.now();
location.hash = fragment;
const wait = () => {
  const m = window.simdisqueLab.modelled;
  if (m.fault) return done({fault: m.fault});
  if (!m.ready || m.csv === before) return setTimeout(wait, 0);
  requestAnimationFrame(() => requestAnimationFrame(() =>
    done({load_ms: performance.now() - start, rows: m.rows.length,
          wasm: window.simdisqueLab.module && window.simdisqueLab.module.HEAPU8
                ? window.simdisqueLab.module.HEAPU8.length : 0})));
};
wait();
"""


# The first frame drawn after the run the page opened on is ready, on the page's clock (from
# the navigation's start: the module's download and compilation included).
OPENED = """
const done = arguments[arguments.length - 1];
const wait = () => {
  const m = window.simdisqueLab && window.simdisqueLab.modelled;
  if (m && m.fault) return done({fault: m.fault});
  if (!m || !m.ready) return setTimeout(wait, 0);
  requestAnimationFrame(() => requestAnimationFrame(() => done({load_ms: performance.now()})));
};
wait();
"""


def key(browser, k):
    browser.execute_script("if (document.activeElement) document.activeElement.blur()")
    web.taper(browser, k)


def sample(browser, seconds):
    """The CPU over that many seconds of play, and the played time it covered."""
    root = browser.service.process.pid
    a, ta = web.cpu_s(root), time.monotonic()
    played_a = browser.execute_script("return %s.time_ms" % MODELLED)
    time.sleep(seconds)
    b, tb = web.cpu_s(root), time.monotonic()
    played_b, playing = browser.execute_script("return [%s.time_ms, %s.playing]" %
                                               (MODELLED, MODELLED))
    elapsed = tb - ta
    return {"renderer": 100.0 * (b[1] - a[1]) / elapsed,
            "chromium": 100.0 * (b[0] - a[0]) / elapsed,
            "played_ms": played_b - played_a, "elapsed": elapsed, "playing": playing}


def measure_lab(page, fragment, seconds):
    server = web.Serveur(page)
    browser = web.ouvrir_navigateur()
    browser.set_script_timeout(600)
    figures = {}
    try:
        # A page of the same server first, so that the lab page opens in the renderer whose
        # metrics are enabled.
        browser.get(server.adresse + "nothing-here")
        browser.execute_cdp_cmd("Performance.enable", {})
        browser.get(server.adresse + "lab.html#" + fragment)
        figures["opened"] = browser.execute_async_script(OPENED)
        if "fault" in figures["opened"]:
            raise SystemExit("page_cpu: the page refuses %s: %s" % (fragment,
                                                                  figures["opened"]["fault"]))
        figures["end_ms"] = browser.execute_script("return %s.end_ms" % MODELLED)
        key(browser, "p")
        web.attendre(browser, "%s.playing" % MODELLED, "the run playing")
        figures["1x"] = sample(browser, seconds)
        for _ in range(4):
            key(browser, "+")
        figures["speed"] = browser.execute_script("return %s.speed" % MODELLED)
        figures["16x"] = sample(browser, seconds)
        key(browser, "p")
        # The largest run loaded: what the tab holds.
        metrics = {m["name"]: m["value"]
                   for m in browser.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
        memory = renderers(browser.service.process.pid)
        figures["js_heap"] = metrics.get("JSHeapUsedSize", 0)
        figures["nodes"] = metrics.get("Nodes", 0)
        figures["rss"] = max((rss for rss, _ in memory.values()), default=0)
        figures["hwm"] = max((hwm for _, hwm in memory.values()), default=0)
        figures["wasm"] = browser.execute_script(
            "const m = window.simdisqueLab.module; return m && m.HEAPU8 ? m.HEAPU8.length : 0")
        # The run of 10,000 requests, asked for from the page already loaded: twice, the
        # second with the browser's caches and the module's memory warm.
        figures["load"] = [browser.execute_async_script(LOADED, f)
                           for f in (LOAD_FRAGMENT, LOAD_FRAGMENT + "&seed=2")]
        browser.execute_async_script(LOADED, CROWD_FRAGMENT)
        browser.execute_script("%s.seek(%d)" % (MODELLED, CROWD_MS))
        figures["crowd_pending"] = browser.execute_script(
            "const m = %s; return m.rows.filter(r => +r.arrival_ms <= m.time_ms && "
            "+r.start_ms > m.time_ms).length" % MODELLED)
        while browser.execute_script("return %s.speed" % MODELLED) > 1:
            key(browser, "-")
        key(browser, "p")
        web.attendre(browser, "%s.playing" % MODELLED, "the saturated run playing")
        figures["crowd"] = sample(browser, seconds)
    finally:
        browser.quit()
        server.arreter()
    return figures


def play_line(speed, f):
    return ("playing at %s over %.1f s (%.0f ms of the run played, still playing: %s): the tab's "
            "renderer %.1f %% of a core, all of Chromium %.1f %%" % (
                speed, f["elapsed"], f["played_ms"], "yes" if f["playing"] else "no",
                f["renderer"], f["chromium"]))


def main_lab(args):
    fragment = args.pop(0) if args and "=" in args[0] else LAB_FRAGMENT
    page = os.path.abspath(args[0] if args else "build/web")
    seconds = float(args[1]) if len(args) > 1 else 20.0
    if not os.path.isfile(os.path.join(page, "lab.html")):
        print("page_cpu: no lab page in %s (bash scripts/web --build-only builds it)" % page,
              file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="simdisque-page-cpu-") as work:
        web.TRAVAIL = work
        f = measure_lab(page, fragment, seconds)
    print("page: %s" % page)
    print("lab.html#%s (a run of %.0f ms): opened in %.0f ms from the navigation to the first "
          "frame ready" % (fragment, f["end_ms"], f["opened"]["load_ms"]))
    print(play_line("1x", f["1x"]))
    print(play_line("%gx" % f["speed"], f["16x"]))
    print("loaded: js heap %.1f MB, module memory %.1f MB, %d DOM nodes, renderer resident "
          "%.0f MB (peak %.0f MB)" % (f["js_heap"] / 2**20, f["wasm"] / 2**20, f["nodes"],
                                      f["rss"] / 2**20, f["hwm"] / 2**20))
    print(play_line("1x, lab.html#%s from %d ms (%d requests pending, all policies)" % (
        CROWD_FRAGMENT, CROWD_MS, f["crowd_pending"]), f["crowd"]))
    for i, load in enumerate(f["load"]):
        if "fault" in load:
            print("load of lab.html#%s: refused: %s" % (LOAD_FRAGMENT, load["fault"]))
        else:
            print("load of lab.html#%s%s: %.0f ms from the link to the first frame ready "
                  "(%d rows)" % (LOAD_FRAGMENT, "&seed=2" if i else "", load["load_ms"],
                                 load["rows"]))
    return 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--lab":
        return main_lab(sys.argv[2:])
    page = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/web")
    duree_s = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    if not os.path.isfile(os.path.join(page, "index.html")):
        print("page_cpu: no page in %s (bash scripts/web --build-only builds it)" % page,
              file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="simdisque-page-cpu-") as travail:
        web.TRAVAIL = travail
        f = mesurer(page, duree_s)
    print("page: %s" % page)
    print("normal-speed run over %.1f s (still running: %s): the tab's renderer %.1f %% of a "
          "core, all of Chromium %.1f %%, %.1f passes a second" % (
              f["duree"], "yes" if f["etat"] == "occupe" else "no", f["renderer"],
              f["chromium"], f["passes"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
