#!/usr/bin/python3
"""The web page's CPU during a normal-speed run: headless Chromium (through chromedriver, as
the page's tests drive it) opens the page from a local server, the keys start the default run
at normal speed, and the tab's renderer processes and the whole of Chromium are sampled from
/proc over a stretch of the run. It reports figures and checks nothing.

    /usr/bin/python3 bench/page_cpu.py [PAGE_DIR] [SECONDS]

The defaults: build/web (as `bash scripts/web --build-only` leaves it) and 20 seconds."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import navigateur_test as web  # noqa: E402  the server, the browser and the waits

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


def main():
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
