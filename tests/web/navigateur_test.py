#!/usr/bin/python3
"""The web page in a real browser: headless Chromium, driven through chromedriver, loads the
page from a local server on 127.0.0.1 and types whole sessions; at each key wait the canvas
is held pixel for pixel against the native program's headless dump of the same keys.

    /usr/bin/python3 tests/web/navigateur_test.py PAGE_DIR SIMDISQUE WORK_DIR

Besides the checks it prints the page's figures: its size, its time to the title, the CPU
the tab uses while idle and during a normal-speed run, and that run's passes per second
(figures, not assertions: nothing here holds wall-clock time to a bound)."""

import base64
import functools
import http.server
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common import utils
from selenium.webdriver.common.keys import Keys

PAGE = SIMDISQUE = TRAVAIL = None
LARGEUR, HAUTEUR = 640, 480
DELAI_S = 60  # every wait of these tests gives up after this long
FICHIERS_PAGE = {"index.html", "page.js", "simdisque.js", "simdisque.wasm"}
# The lab page beside it (tested by tests/web/lab_test.py).
FICHIERS_LABO = {"lab.html", "lab.js", "lab_modelled.js", "lab_module.js", "lab_module.wasm"}

# The default session: the title; the speed choice set to fast; the start entry; the
# defaults notice; the fast run; the results; the FIFO log; quit. The program's closing
# screen then waits for its key.
SESSION = ["x", "2", "2", "<space>", "<space>", "2", "2", "2", "<space>", "x", "<space>", "x",
           "8", "<space>"]


# --- PNG, for the native dumps and for pictures left after a failure ---

def lire_png(chemin):
    with open(chemin, "rb") as f:
        octets = f.read()
    assert octets[:8] == b"\x89PNG\r\n\x1a\n", chemin
    i, donnees, largeur, hauteur = 8, b"", 0, 0
    while i < len(octets):
        (n,) = struct.unpack(">I", octets[i:i + 4])
        genre, corps = octets[i + 4:i + 8], octets[i + 8:i + 8 + n]
        if genre == b"IHDR":
            largeur, hauteur = struct.unpack(">II", corps[:8])
            assert corps[8:10] == b"\x08\x02", "8-bit RGB expected"
        elif genre == b"IDAT":
            donnees += corps
        i += 12 + n
    brut = zlib.decompress(donnees)
    ligne = largeur * 3
    rgb, precedente = bytearray(), bytearray(ligne)
    for y in range(hauteur):
        debut = y * (ligne + 1)
        filtre, rangee = brut[debut], bytearray(brut[debut + 1:debut + 1 + ligne])
        defiltrer(filtre, rangee, precedente)
        rgb += rangee
        precedente = rangee
    return largeur, hauteur, bytes(rgb)


def defiltrer(filtre, rangee, precedente):
    """Undoes a row's PNG filter in place (3 bytes a pixel), from the row above."""
    for x in range(len(rangee)):
        a = rangee[x - 3] if x >= 3 else 0
        b = precedente[x]
        c = precedente[x - 3] if x >= 3 else 0
        if filtre == 1:
            rangee[x] = (rangee[x] + a) & 255
        elif filtre == 2:
            rangee[x] = (rangee[x] + b) & 255
        elif filtre == 3:
            rangee[x] = (rangee[x] + (a + b) // 2) & 255
        elif filtre == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            rangee[x] = (rangee[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        else:
            assert filtre == 0, f"PNG filter {filtre}"


def ecrire_png(chemin, largeur, hauteur, rgb):
    def morceau(genre, corps):
        return (struct.pack(">I", len(corps)) + genre + corps +
                struct.pack(">I", zlib.crc32(genre + corps) & 0xFFFFFFFF))
    brut = b"".join(b"\x00" + rgb[y * largeur * 3:(y + 1) * largeur * 3] for y in range(hauteur))
    with open(chemin, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                morceau(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 2, 0, 0, 0)) +
                morceau(b"IDAT", zlib.compress(brut)) + morceau(b"IEND", b""))


# --- The native program's dumps of the same keys ------------------------------------------

@functools.lru_cache(maxsize=None)
def dumps_natifs(script, langue=None):
    """Runs the native program headless with this key script (in this language, else its
    default); returns its dump PNGs, in order (one before each token's first key, and one
    when it ends or runs out of keys)."""
    dossier = tempfile.mkdtemp(dir=TRAVAIL, prefix="natif-")
    with open(os.path.join(dossier, "touches.txt"), "w", encoding="utf-8") as f:
        f.write(script)
    environnement = dict(os.environ, SIMDISQUE_VIDEO="headless",
                         SIMDISQUE_KEYS=os.path.join(dossier, "touches.txt"),
                         SIMDISQUE_DUMP=os.path.join(dossier, "dumps"))
    environnement.pop("SIMDISQUE_LANG", None)
    if langue:
        environnement["SIMDISQUE_LANG"] = langue
    ici = os.path.join(dossier, "cwd")
    os.mkdir(ici)
    fin = subprocess.run([SIMDISQUE], cwd=ici, env=environnement, timeout=DELAI_S,
                         stdin=subprocess.DEVNULL, capture_output=True)
    assert fin.returncode in (0, 3), fin.stderr
    noms = sorted(n for n in os.listdir(os.path.join(dossier, "dumps")) if n.endswith(".png"))
    return [os.path.join(dossier, "dumps", n) for n in noms]


# --- The server and the browser ------------------------------------------------------------

class Serveur:
    """A static file server on 127.0.0.1 for the page's folder; it notes every path asked."""

    def __init__(self, dossier):
        self.demandes = []
        serveur = self

        class Gestion(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=dossier, **kwargs)

            def do_GET(self):
                serveur.demandes.append(urllib.parse.urlsplit(self.path).path)
                super().do_GET()

            def end_headers(self):
                # Every load asks again, so each test sees what the page requests.
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Gestion)
        self.adresse = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def arreter(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class ServiceLocal(Service):
    """The driver, reached at 127.0.0.1: selenium reaches it by the name "localhost", which a
    minimal system without /etc/hosts cannot resolve."""

    @property
    def service_url(self):
        return "http://127.0.0.1:%d" % self.port

    def is_connectable(self):
        return utils.is_connectable(self.port, "127.0.0.1")


def ouvrir_navigateur():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for a in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
              "--window-size=1000,800", "--user-data-dir=" + tempfile.mkdtemp(dir=TRAVAIL),
              # The driver talks to the browser through a pipe, not a port it would reach
              # by the name "localhost".
              "--remote-debugging-pipe"]:
        options.add_argument(a)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
    service = ServiceLocal(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    navigateur = webdriver.Chrome(service=service, options=options)
    navigateur.set_page_load_timeout(DELAI_S)
    navigateur.set_script_timeout(DELAI_S)
    return navigateur


def attendre(navigateur, js, pourquoi, delai_s=DELAI_S):
    """Polls a JavaScript expression until it is truthy; fails after delai_s."""
    limite = time.monotonic() + delai_s
    while True:
        valeur = navigateur.execute_script("return " + js)
        if valeur:
            return valeur
        if time.monotonic() > limite:
            etat = navigateur.execute_script("return window.simdisque || null")
            raise AssertionError("%s: not within %d s (page state %s)" % (pourquoi, delai_s, etat))
        time.sleep(0.05)


def attendre_touche(navigateur, n):
    """Waits until the program has begun its n-th key wait and waits there."""
    attendre(navigateur, "window.simdisque && window.simdisque.attentes >= %d && "
             "window.simdisque.etat !== 'occupe'" % n, "key wait %d" % n)


CANVAS_RGB = """
const d = document.getElementById('ecran').getContext('2d').getImageData(0, 0, 640, 480).data;
const rgb = new Uint8Array(640 * 480 * 3);
for (let i = 0, j = 0; i < d.length; i += 4, j += 3) {
  rgb[j] = d[i]; rgb[j + 1] = d[i + 1]; rgb[j + 2] = d[i + 2];
}
let s = '';
for (let i = 0; i < rgb.length; i += 0x8000)
  s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
return btoa(s);
"""


def canvas_rgb(navigateur):
    return base64.b64decode(navigateur.execute_script(CANVAS_RGB))


def ecran_vu(navigateur):
    """The canvas as the page shows it on screen (a screenshot of it), as RGB; what the
    canvas holds must also reach the screen."""
    with tempfile.NamedTemporaryFile(suffix=".png", dir=TRAVAIL) as f:
        f.write(navigateur.find_element("id", "ecran").screenshot_as_png)
        f.flush()
        largeur, hauteur, rgb = lire_png(f.name)
    assert (largeur, hauteur) == (LARGEUR, HAUTEUR), (largeur, hauteur)
    return rgb


TOUCHES = {"<space>": Keys.SPACE, "<enter>": Keys.ENTER, "<bs>": Keys.BACKSPACE,
           "<left>": Keys.ARROW_LEFT, "<right>": Keys.ARROW_RIGHT}


def taper(navigateur, jeton):
    ActionChains(navigateur).send_keys(TOUCHES.get(jeton, jeton)).perform()


def cpu_s(racine):
    """CPU seconds used so far by a process and all its descendants (Chromium's browser,
    renderer and helper processes under chromedriver): all of them, and the renderers (the
    tab's own processes) alone."""
    enfants = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                champs = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%s/cmdline" % pid) as f:
                rendu = "--type=renderer" in f.read().replace("\0", " ").split()
        except OSError:
            continue
        enfants.setdefault(int(champs[1]), []).append(
            (int(pid), int(champs[11]) + int(champs[12]), rendu))
    total = renderers = 0
    pile = [racine]
    while pile:
        for pid, ticks, rendu in enfants.get(pile.pop(), []):
            total += ticks
            renderers += ticks if rendu else 0
            pile.append(pid)
    hz = os.sysconf("SC_CLK_TCK")
    return total / hz, renderers / hz


def cpu_pour_cent(navigateur, duree_s):
    pid = navigateur.service.process.pid
    a, t = cpu_s(pid), time.monotonic()
    time.sleep(duree_s)
    b, duree = cpu_s(pid), time.monotonic() - t
    return "the tab's renderer %.1f %% of a core, all of Chromium %.1f %%" % (
        100.0 * (b[1] - a[1]) / duree, 100.0 * (b[0] - a[0]) / duree)


# --- The tests -------------------------------------------------------------------------------

class Page(unittest.TestCase):
    figures = {}

    @classmethod
    def setUpClass(cls):
        cls.serveur = Serveur(PAGE)
        cls.navigateur = ouvrir_navigateur()

    @classmethod
    def tearDownClass(cls):
        cls.navigateur.quit()
        cls.serveur.arreter()

    def ouvrir(self, fragment=""):
        # From another page, so that a new fragment loads the page anew instead of only
        # moving within it.
        self.navigateur.get("about:blank")
        self.navigateur.get(self.serveur.adresse + "index.html" + fragment)

    def comparer(self, dump, nom):
        """Holds the canvas against a native dump, pixel for pixel."""
        largeur, hauteur, attendu = lire_png(dump)
        self.assertEqual((largeur, hauteur), (LARGEUR, HAUTEUR))
        vu = canvas_rgb(self.navigateur)
        if vu == attendu:
            return
        ecarts = [i // 3 for i in range(0, len(vu), 3) if vu[i:i + 3] != attendu[i:i + 3]]
        chemin = os.path.join(TRAVAIL, nom + ".png")
        ecrire_png(chemin, LARGEUR, HAUTEUR, vu)
        x, y = ecarts[0] % LARGEUR, ecarts[0] // LARGEUR
        self.fail("%s: %d pixels differ from %s, the first at (%d, %d): canvas %s, dump %s "
                  "(the canvas is in %s)" % (nom, len(ecarts), dump, x, y,
                                             tuple(vu[ecarts[0] * 3:ecarts[0] * 3 + 3]),
                                             tuple(attendu[ecarts[0] * 3:ecarts[0] * 3 + 3]),
                                             chemin))

    def test_the_default_session_shows_what_the_native_dumps_show(self):
        dumps = dumps_natifs(" ".join(SESSION[:10] + ["<wait:1>"] + SESSION[10:]))
        self.assertEqual(len(dumps), len(SESSION) + 1)
        self.serveur.demandes.clear()
        self.ouvrir()
        for i, jeton in enumerate(SESSION):
            attendre_touche(self.navigateur, i + 1)
            if i == 0:
                Page.figures["time to the title"] = "%.0f ms" % self.navigateur.execute_script(
                    "return window.simdisque.premiereAttenteMs")
            if i == 10:  # the results menu, after the fast run that the notice's key began
                Page.figures["fast default run, the notice's key to the results"] = \
                    "%.1f ms" % self.navigateur.execute_script(
                        "return window.simdisque.derniereAttenteMs - "
                        "window.simdisque.derniereToucheMs")
            self.comparer(dumps[i], "session-%02d" % (i + 1))
            taper(self.navigateur, jeton)
        # The closing screen waits for its key; then the page says the program has ended.
        attendre_touche(self.navigateur, len(SESSION) + 1)
        self.comparer(dumps[-1], "session-closing")
        self.assertTrue(self.navigateur.execute_script(
            "return document.getElementById('fin').hidden"))
        taper(self.navigateur, "x")
        attendre(self.navigateur, "window.simdisque.etat === 'termine'", "the end")
        self.assertFalse(self.navigateur.execute_script(
            "return document.getElementById('fin').hidden"))
        # Nothing but the page's own four files was asked for, of this server or any other.
        self.assertEqual(set(self.serveur.demandes), {"/" + f for f in FICHIERS_PAGE})
        autres = self.navigateur.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)"
            ".filter(n => !n.startsWith(location.origin + '/'))")
        self.assertEqual(autres, [])
        # Start again: the page comes back to the title.
        self.navigateur.find_element("id", "recommencer").click()
        attendre(self.navigateur, "window.simdisque && window.simdisque.attentes === 1 && "
                 "window.simdisque.etat === 'attente'", "the title after starting again")
        self.comparer(dumps[0], "again-title")

    def test_the_default_session_in_english_shows_what_the_native_english_dumps_show(self):
        dumps = dumps_natifs(" ".join(SESSION[:10] + ["<wait:1>"] + SESSION[10:]), "en")
        self.assertEqual(len(dumps), len(SESSION) + 1)
        self.ouvrir("#lang=en")
        for i, jeton in enumerate(SESSION):
            attendre_touche(self.navigateur, i + 1)
            self.comparer(dumps[i], "english-%02d" % (i + 1))
            taper(self.navigateur, jeton)
        attendre_touche(self.navigateur, len(SESSION) + 1)
        self.comparer(dumps[-1], "english-closing")

    def test_pause_stepping_going_back_and_the_charts_cursor_in_the_page(self):
        # The link starts the default run at normal speed and pauses it before its first
        # pass (p waits in the script when the run first reads the keyboard); the page's
        # keyboard then steps it forward and back and to four services, changes the speed,
        # stops it, and moves the chart's cursor. Each key is held against the native dump
        # before it.
        lien = "x 2 2 2 <space> x p"
        touches = ["n", "n", "n", "b", "<left>", "<right>", "s", "b", "+", "-", "8", "s", "s",
                   "s", "q", "g", "<right>", "<right>", "<left>", "x", "8", "<space>"]
        # The keys line names them, in the page's language.
        noms = {None: ["p la met en pause", "n ou →", "b ou ←", "s jusqu'au", "+ et -",
                       "← et → y mènent un curseur"],
                "en": ["p pauses it", "n or →", "b or ←", "s to the next", "+ and -",
                       "← and → move a cursor"]}
        for langue, fragment in [(None, ""), ("en", "lang=en&")]:
            dumps = dumps_natifs(" ".join([lien] + touches), langue)
            debut = len(lien.split())
            self.assertEqual(len(dumps), debut + len(touches) + 1)
            self.ouvrir("#" + fragment + "keys=" + urllib.parse.quote(lien))
            attendre_touche(self.navigateur, 1)
            ligne = self.navigateur.find_element("id", "touches").text
            for nom in noms[langue]:
                self.assertIn(nom, ligne)
            for i, jeton in enumerate(touches):
                attendre_touche(self.navigateur, i + 1)
                self.comparer(dumps[debut + i], "playback-%s-%02d" % (langue or "fr", i + 1))
                taper(self.navigateur, jeton)
            attendre_touche(self.navigateur, len(touches) + 1)
            self.comparer(dumps[-1], "playback-%s-closing" % (langue or "fr"))

    def test_numbers_typed_in_the_page_are_echoed_as_in_the_native_program(self):
        # The request entry: one request typed digit by digit, with a Backspace, and the
        # listing it joins; every key is held against the native dump before it.
        touches = ["x", "<space>", "i", "5", "9", "<bs>", "0", "<enter>", "3", "<enter>", "1",
                   "2", "<enter>", "r"]
        dumps = dumps_natifs(" ".join(touches))
        self.ouvrir()
        for i, jeton in enumerate(touches):
            attendre_touche(self.navigateur, i + 1)
            self.comparer(dumps[i], "numbers-%02d" % (i + 1))
            taper(self.navigateur, jeton)
        attendre_touche(self.navigateur, len(touches) + 1)
        self.comparer(dumps[-1], "numbers-listing")

    def test_the_full_screen_button_fills_the_screen_with_the_picture(self):
        self.ouvrir()
        attendre_touche(self.navigateur, 1)
        self.navigateur.find_element("id", "plein-ecran").click()
        attendre(self.navigateur, "document.fullscreenElement === document.getElementById('cadre')",
                 "full screen")
        # The picture is scaled by a whole number and centred; the button has let go of the
        # focus, so Space goes to the program.
        taille = self.navigateur.execute_script("""
            const r = document.getElementById('ecran').getBoundingClientRect();
            return [r.width, r.height, r.left * 2 + r.width, r.top * 2 + r.height,
                    innerWidth, innerHeight, document.activeElement === document.body];""")
        largeur, hauteur, _, _, fenetre_l, fenetre_h, libre = taille
        self.assertEqual(largeur * 3, hauteur * 4)
        self.assertEqual(largeur % LARGEUR, 0)
        self.assertEqual(largeur // LARGEUR, min(fenetre_l // LARGEUR, fenetre_h // HAUTEUR))
        self.assertAlmostEqual(taille[2], fenetre_l, delta=1)
        self.assertAlmostEqual(taille[3], fenetre_h, delta=1)
        self.assertTrue(libre)
        self.navigateur.execute_script("document.exitFullscreen()")

    def test_a_link_types_its_key_script_after_loading(self):
        script = "x 2 2 <space> <space> 2 2 2 <space>"  # up to the defaults notice
        dumps = dumps_natifs(script)
        self.ouvrir("#keys=" + urllib.parse.quote(script))
        attendre_touche(self.navigateur, 1)
        self.comparer(dumps[-1], "link-notice")
        self.assertIsNone(self.navigateur.execute_script("return window.simdisque.erreurScript"))
        self.assertTrue(self.navigateur.execute_script(
            "return document.getElementById('message').hidden"))
        # Another link typed in the address bar of the same page starts it anew on that link.
        autre = "x 2 <space>"  # the disk form, asking whether to change its values
        self.navigateur.execute_script("location.hash = arguments[0]",
                                       "#keys=" + urllib.parse.quote(autre))
        attendre(self.navigateur, "window.simdisque.etat === 'attente' && "
                 "window.simdisque.attentes === 1 && location.hash.indexOf('x%202') > 0",
                 "the other link's key wait")
        self.comparer(dumps_natifs(autre)[-1], "link-other")

    def test_the_language_switch_is_kept_in_the_link(self):
        # English from the link, before its key script: the canvas shows what the native
        # English program shows, its pictures included, and so do the page's own words.
        script = "x 2 2 2 <space>"  # the English start entry, then the defaults notice
        anglais = dumps_natifs(script, "en")
        self.ouvrir("#lang=en&keys=" + urllib.parse.quote(script))
        attendre_touche(self.navigateur, 1)
        self.comparer(anglais[-1], "lang-en-notice")
        self.assertIsNone(self.navigateur.execute_script("return window.simdisque.erreurScript"))
        self.assertEqual(self.navigateur.execute_script(
            "return [document.documentElement.lang, document.getElementById('langue').textContent,"
            " document.getElementById('touches').textContent.slice(0, 5)]"),
            ["en", "Français", "Keys:"])
        # The switch goes back to French and keeps the key script in the link; the page
        # starts anew (window.simdisque is then a new one, without the mark).
        self.navigateur.execute_script("window.simdisque.avant = true")
        self.navigateur.find_element("id", "langue").click()
        attendre(self.navigateur, "location.hash.startsWith('#keys=') && window.simdisque && "
                 "!window.simdisque.avant && "
                 "window.simdisque.etat === 'attente' && window.simdisque.attentes === 1",
                 "the French page on the same keys")
        self.comparer(dumps_natifs(script)[-1], "lang-fr-notice")
        # And from French to English, the language first in the link.
        self.navigateur.execute_script("window.simdisque.avant = true")
        self.navigateur.find_element("id", "langue").click()
        attendre(self.navigateur, "location.hash.startsWith('#lang=en&keys=') && "
                 "window.simdisque && !window.simdisque.avant && "
                 "window.simdisque.etat === 'attente' && window.simdisque.attentes === 1",
                 "the English page again")
        self.comparer(anglais[-1], "lang-en-again")
        # The English title with no key script; a language the program does not speak is
        # said, and the page stays French.
        self.ouvrir("#lang=en")
        attendre_touche(self.navigateur, 1)
        self.comparer(dumps_natifs("", "en")[0], "lang-en-title")
        self.ouvrir("#lang=de")
        attendre_touche(self.navigateur, 1)
        self.comparer(dumps_natifs("")[0], "lang-de-title")
        message = self.navigateur.find_element("id", "message")
        self.assertTrue(message.is_displayed())
        self.assertIn("« de »", message.text)

    def test_a_key_wait_sleeps_until_its_key(self):
        # On the title with no script, and with a script whose key is due in 35 days (more
        # than a browser timer holds, 2^31 - 1 ms): the wait sleeps, it does not poll.
        for fragment in ["", "#keys=" + urllib.parse.quote("<wait:999999999> " * 3 + "x")]:
            self.ouvrir(fragment)
            attendre_touche(self.navigateur, 1)
            avant = self.navigateur.execute_script("return window.simdisque.sommeils")
            time.sleep(1)
            apres = self.navigateur.execute_script("return window.simdisque")
            self.assertLessEqual(apres["sommeils"] - avant, 1, fragment)
            self.assertEqual((apres["attentes"], apres["etat"]), (1, "attente"), fragment)

    def test_a_malformed_link_is_said_and_the_keyboard_still_works(self):
        titre, menu = dumps_natifs("x")[0], dumps_natifs("x x")[1]
        for fragment, detail in [("#keys=x%20%3Cfoo%3E", "unknown key <foo>"),
                                 ("#keys=%3Cwait:abc%3E", "bad wait"),
                                 ("#keys=x%20%3Cspace", "'<' without '>'"),
                                 ("#keys=%E0%A4%A", "encodage d'URL"),
                                 ("#keys=%3C" + "y" * 500000 + "%3E",
                                  "unknown key <" + "y" * 40 + "...> (500000 bytes)")]:
            self.ouvrir(fragment)
            attendre_touche(self.navigateur, 1)
            message = self.navigateur.find_element("id", "message")
            self.assertTrue(message.is_displayed(), fragment[:40])
            self.assertIn("mal formé", message.text, fragment[:40])
            self.assertIn(detail, message.text, fragment[:40])
            self.assertLess(len(message.text), 400, fragment[:40])  # a huge name is quoted short
            self.comparer(titre, "malformed-title")  # no key of the script was typed
            taper(self.navigateur, "x")
            attendre_touche(self.navigateur, 2)
            self.comparer(menu, "malformed-menu")
        # The program's keys do not reach the browser (no scrolling, no going back); the
        # function keys and the Ctrl combinations stay the browser's.
        gardees = self.navigateur.execute_script("""
            return [[' ', 'Space'], ['Backspace', 'Backspace'], ['ArrowDown', 'ArrowDown'],
                    ['PageDown', 'PageDown'], ['F5', 'F5'], ['r', 'KeyR', true]].map(([k, c, ctrl]) =>
              document.dispatchEvent(new KeyboardEvent('keydown',
                {key: k, code: c, ctrlKey: !!ctrl, cancelable: true, bubbles: true})));""")
        self.assertEqual(gardees, [False, False, False, False, True, True])

    def test_a_reload_in_the_middle_of_a_normal_run_starts_afresh(self):
        # Start at once: the defaults notice, then the default run at normal speed, paced by
        # the 70 Hz retrace.
        self.ouvrir()
        for i, jeton in enumerate(["x", "2", "2", "2", "<space>"]):
            attendre_touche(self.navigateur, i + 1)
            if i == 0:
                Page.figures["CPU in the tab, idle on the title"] = \
                    cpu_pour_cent(self.navigateur, 5)
                self.assertEqual(ecran_vu(self.navigateur), canvas_rgb(self.navigateur),
                                 "the screen shows the canvas")
            taper(self.navigateur, jeton)
        attendre_touche(self.navigateur, 6)
        taper(self.navigateur, "x")
        attendre(self.navigateur, "Module._simdisque_sondages() > 70", "the run under way")
        sondages = "return [Module._simdisque_sondages(), performance.now()]"
        a = self.navigateur.execute_script(sondages)
        cpu = cpu_pour_cent(self.navigateur, 5)
        b = self.navigateur.execute_script(sondages)
        Page.figures["passes per second, normal speed"] = "%.1f" % (
            (b[0] - a[0]) * 1000.0 / (b[1] - a[1]))
        Page.figures["CPU in the tab, normal-speed run"] = cpu
        # The run's clock changes the picture at every pass, and the screen follows it.
        premier = ecran_vu(self.navigateur)
        limite = time.monotonic() + DELAI_S
        while ecran_vu(self.navigateur) == premier:
            self.assertLess(time.monotonic(), limite, "the screen follows the run")
            time.sleep(0.1)
        self.assertEqual(self.navigateur.execute_script("return window.simdisque.etat"), "occupe")
        self.navigateur.refresh()
        attendre(self.navigateur, "window.simdisque && window.simdisque.attentes === 1 && "
                 "window.simdisque.etat === 'attente'", "the title after the reload")
        self.comparer(dumps_natifs("x")[0], "reload-title")

    def test_the_page_runs_from_a_folder_of_any_static_server(self):
        # The page's folder as one folder among others of a plain server: everything it asks
        # for is found beside index.html.
        serveur = Serveur(os.path.dirname(PAGE))
        try:
            self.navigateur.get("about:blank")
            self.navigateur.get(serveur.adresse + os.path.basename(PAGE) + "/")
            attendre_touche(self.navigateur, 1)
            self.comparer(dumps_natifs("x")[0], "folder-title")
        finally:
            serveur.arreter()

    def test_a_browser_without_webassembly_gets_a_plain_message(self):
        retrait = self.navigateur.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebAssembly;"})
        try:
            self.serveur.demandes.clear()
            self.ouvrir()
            message = self.navigateur.find_element("id", "message")
            attendre(self.navigateur, "!document.getElementById('message').hidden", "the message")
            self.assertIn("WebAssembly", message.text)
            self.assertNotIn("/simdisque.js", self.serveur.demandes)
        finally:
            self.navigateur.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                            {"identifier": retrait["identifier"]})

    def test_the_page_weighs_under_one_and_a_half_megabytes(self):
        taille = sum(os.path.getsize(os.path.join(PAGE, f)) for f in FICHIERS_PAGE)
        self.assertEqual(set(os.listdir(PAGE)), FICHIERS_PAGE | FICHIERS_LABO)
        Page.figures["page size"] = "%d bytes" % taille
        self.assertLess(taille, 1_500_000)


def main():
    global PAGE, SIMDISQUE, TRAVAIL
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    PAGE, SIMDISQUE, TRAVAIL = (os.path.abspath(a) for a in sys.argv[1:])
    shutil.rmtree(TRAVAIL, ignore_errors=True)
    os.makedirs(TRAVAIL)
    resultat = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    for nom, valeur in Page.figures.items():
        print("web figure: %s: %s" % (nom, valeur))
    echecs = len(resultat.failures) + len(resultat.errors)
    print("web: %d passed, %d failed" % (resultat.testsRun - echecs, echecs))
    return 0 if resultat.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
