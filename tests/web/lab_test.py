#!/usr/bin/python3
"""The lab page in headless Chromium: links pose textbook queues and exercises, and the page
must show the published answers, step a cursor down the chart, offer the very chart and CSV
that simdisque-batch writes for the same options, and name what a malformed link got wrong.

    /usr/bin/python3 tests/web/lab_test.py PAGE_DIR SIMDISQUE_BATCH WORK_DIR"""

import base64
import json
import os
import random
import shutil
import subprocess
import sys
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import navigateur_test as web  # noqa: E402  the server, the browser and the waits

PAGE = BATCH = WORK = None
BOOK_QUEUE = "98,183,37,122,14,124,65,67"


def long_queue(entries):
    """A queue of that many cylinders of 0 to 199, the same every run."""
    r = random.Random(entries)
    return ",".join(str(r.randrange(200)) for _ in range(entries))


def steps_option():
    """["--steps"] when this simdisque-batch gives the per-request steps, else nothing."""
    return ["--steps"] if "--steps" in batch("--help") else []


def batch(*args):
    """simdisque-batch's standard output for these options."""
    return subprocess.run([BATCH, *args], check=True, capture_output=True, text=True).stdout


class LabPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = web.Serveur(PAGE)
        cls.browser = web.ouvrir_navigateur()
        cls.downloads = os.path.join(WORK, "downloads")
        os.makedirs(cls.downloads)
        cls.browser.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.arreter()

    def open(self, fragment):
        self.browser.get("about:blank")
        self.browser.get(self.server.adresse + "lab.html#" + fragment)
        web.attendre(self.browser, "window.simdisqueLab && window.simdisqueLab.etat",
                     "the lab's answer")

    def js(self, script):
        return self.browser.execute_script(script)

    def summary(self):
        """Each policy's shown name, movement and average seek, as the summary table shows."""
        return self.js("""return [...document.querySelectorAll('#resume tbody tr')].map(r =>
            [r.cells[0].textContent, Number(r.cells[1].textContent), r.cells[2].textContent]);""")

    def message(self):
        return self.js("const m = document.getElementById('message'); "
                       "return m.hidden ? '' : m.textContent;")

    def test_a_link_shows_the_published_movements_and_average_seeks(self):
        cases = [
            ("the 200-cylinder queue from 53, moving up",
             "queue=%s&head=53&cylinders=200&direction=up&policies=all" % BOOK_QUEUE,
             [("FIFO", 640, "80,00"), ("PCTR", 236, "29,50"), ("SCAN", 331, "41,38"),
              ("LOOK", 299, "37,38"), ("C-SCAN", 382, "47,75"), ("C-LOOK", 322, "40,25"),
              ("PCTP", 236, "29,50")]),
            ("the same queue moving down, set by the previous request, in English",
             "queue=%s&head=53&cylinders=200&previous=60&policies=all&lang=en" % BOOK_QUEUE,
             [("FIFO", 640, "80.00"), ("SSTF", 236, "29.50"), ("SCAN", 236, "29.50"),
              ("LOOK", 208, "26.00"), ("C-SCAN", 386, "48.25"), ("C-LOOK", 326, "40.75"),
              ("SATF", 236, "29.50")]),
            ("the 9-request queue from 100, the book's 55.3 and 27.5 truncated",
             "queue=55,58,39,18,90,160,150,38,184&head=100&cylinders=200&policies=fcfs,sstf&lang=en",
             [("FIFO", 498, "55.33"), ("SSTF", 248, "27.56")]),
            ("the 5000-cylinder classic from 2150 after 1805",
             "queue=2069,1212,2296,2800,544,1618,356,1523,4965,3681&head=2150&cylinders=5000"
             "&previous=1805&policies=fifo,pctr,scan,look,c-scan,c-look&lang=en",
             [("FIFO", 13011, "1301.10"), ("SSTF", 7586, "758.60"), ("SCAN", 7492, "749.20"),
              ("LOOK", 7424, "742.40"), ("C-SCAN", 9917, "991.70"), ("C-LOOK", 9137, "913.70")]),
        ]
        for name, fragment, expected in cases:
            with self.subTest(name):
                self.open(fragment)
                self.assertEqual(self.message(), "")
                self.assertEqual([tuple(r) for r in self.summary()], expected)
                self.assertTrue(self.js("return !document.getElementById('corrige').hidden"))
                panels = self.js("return [...document.querySelectorAll('#graphique g.panel')]"
                                 ".map(p => p.getAttribute('data-policy'))")
                self.assertEqual(len(panels), len(expected))

    def test_the_steps_table_shows_each_move_and_the_trips_serving_nothing(self):
        self.open("queue=%s&head=53&cylinders=200&policies=fifo,scan" % BOOK_QUEUE)
        rows = self.js("""return [...document.querySelectorAll('#pas table')].map(t =>
            [...t.tBodies[0].rows].map(r => [...r.cells].map(c => c.textContent)));""")
        fifo, scan = rows
        self.assertEqual([r[1] for r in fifo], BOOK_QUEUE.split(","))
        self.assertEqual(fifo[0][0], "53")
        if not steps_option():
            return  # a lab without per-request steps: the order alone is shown
        self.assertEqual([r[3] for r in fifo], ["45", "130", "276", "361", "469", "579", "638",
                                                "640"])
        # SCAN's run to the end cylinder is a row of its own, serving nothing.
        trip = self.js("return [...document.querySelectorAll('#pas table')[1].tBodies[0].rows]"
                       ".filter(r => r.classList.contains('trajet')).map(r => r.cells[1].textContent)")
        self.assertEqual(trip, ["199"])

    def test_stepping_moves_the_cursor_and_lights_each_policys_row(self):
        self.open("queue=%s&head=53&cylinders=200&policies=fifo,pctr" % BOOK_QUEUE)
        cursor_state = """return {
            cursor: window.simdisqueLab.cursor,
            lit: [...document.querySelectorAll('#pas tr.allume')].map(r => r.cells[1].textContent),
            rings: [...document.querySelectorAll('#graphique .cursor circle')].map(c =>
                [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))]),
            dots: [...document.querySelectorAll('#graphique g.panel')].map(p =>
                [...p.querySelector('g.services path').getAttribute('d')
                   .matchAll(/M([\\d.]+) ([\\d.]+)/g)].map(m => [Number(m[1]), Number(m[2])]))};"""
        seen = self.js(cursor_state)
        self.assertEqual((seen["cursor"], seen["lit"], seen["rings"]), (-1, [], []))
        for _ in range(3):
            self.browser.find_element("id", "suivant").click()
        seen = self.js(cursor_state)
        # The third service: FIFO serves 37, PCTR 37 as well (65, 67, then 37).
        self.assertEqual(seen["cursor"], 2)
        self.assertEqual(seen["lit"], ["37", "37"])
        self.assertEqual(seen["rings"], [seen["dots"][0][2], seen["dots"][1][2]])
        self.browser.find_element("id", "precedent").click()
        self.assertEqual(self.js(cursor_state)["lit"], ["183", "67"])

        # Play runs to the last service and stops there; pause holds the cursor.
        self.browser.find_element("id", "debut").click()
        self.browser.find_element("id", "jouer").click()
        web.attendre(self.browser, "window.simdisqueLab.cursor >= 1", "the cursor moving")
        self.browser.find_element("id", "jouer").click()
        held = self.js(cursor_state)["cursor"]
        time.sleep(2)
        self.assertEqual(self.js(cursor_state)["cursor"], held)
        self.browser.find_element("id", "jouer").click()
        web.attendre(self.browser, "window.simdisqueLab.cursor === 7 && "
                     "!window.simdisqueLab.playing", "the cursor at the last service")
        self.assertEqual(self.js(cursor_state)["lit"], ["67", "183"])

        # A cylinder asked twice in a row is one dot for two services: the cursor stays on
        # it for the second, and goes on to the next request's dot after.
        self.open("queue=98,98,37&head=53&cylinders=200&policies=fifo")
        dots = self.js(cursor_state)["dots"][0]
        self.assertEqual(len(dots), 2)
        rings = []
        for _ in range(3):
            self.browser.find_element("id", "suivant").click()
            rings.append(self.js(cursor_state)["rings"][0])
        self.assertEqual(rings, [dots[0], dots[0], dots[1]])

    def test_the_downloads_are_the_batch_runners_chart_and_csv(self):
        self.open("queue=%s&head=53&cylinders=200&direction=down&policies=all" % BOOK_QUEUE)
        for f in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, f))
        self.browser.find_element("id", "telecharger-svg").click()
        self.browser.find_element("id", "telecharger-csv").click()
        names = ["simdisque-queue-head53.svg", "simdisque-queue-head53-steps.csv"]
        deadline = time.monotonic() + web.DELAI_S
        while sorted(os.listdir(self.downloads)) != sorted(names):
            self.assertLess(time.monotonic(), deadline, os.listdir(self.downloads))
            time.sleep(0.1)
        options = ["--queue", BOOK_QUEUE, "--head", "53", "--cylinders", "200", "--direction",
                   "down", "--policies", "all"]
        chart = os.path.join(WORK, "chart.svg")
        batch(*options, "--chart", chart)
        with open(chart, encoding="utf-8") as f:
            expected_svg = f.read()
        expected_csv = batch(*options, *steps_option(), "--format", "csv")
        with open(os.path.join(self.downloads, names[0]), encoding="utf-8") as f:
            self.assertEqual(f.read(), expected_svg)
        with open(os.path.join(self.downloads, names[1]), encoding="utf-8") as f:
            self.assertEqual(f.read(), expected_csv)

    def test_a_link_exercise_hides_its_answers_until_asked(self):
        self.open("seed=7&size=6&lang=en")
        posed = json.loads(batch("--exercise", "7", "--size", "6", "--format", "json"))
        statement = self.js("return document.getElementById('enonce').textContent")
        self.assertIn(", ".join(str(c) for c in posed["queue"]), statement)
        self.assertIn("cylinder %d" % posed["head"], statement)
        self.assertTrue(self.js("return document.getElementById('corrige').hidden"))
        self.browser.find_element("id", "reponses").click()
        answers = json.loads(batch("--exercise", "7", "--size", "6", "--answers", "--policies", "all", "--format",
                                   "json"))["answers"]["strategies"]
        self.assertEqual([r[1] for r in self.summary()], [s["head_movement"] for s in answers])

        # The button draws a new exercise, put in the link so that it can be sent.
        self.browser.find_element("id", "hasard").click()
        web.attendre(self.browser, "/^#seed=\\d+&size=6&lang=en$/.test(location.hash)",
                     "the exercise in the link")
        self.assertTrue(self.js("return document.getElementById('corrige').hidden"))

    def test_a_malformed_link_is_named_and_the_form_keeps_what_it_read(self):
        cases = [
            ("an unknown key", "queue=98,183,37&head=53&colour=red", ["colour"],
             {"queue": "98,183,37", "head": "53"}, True),
            ("a queue that is not a list of numbers, and an unknown key",
             "queue=98,18x3,37&head=53&cylinders=300&colour=red", ["--queue", "18x3", "colour"],
             {"queue": "98,18x3,37", "head": "53", "cylinders": "300"}, False),
            ("a head off the disk", "queue=98,37&head=250&cylinders=200", ["--head"],
             {"queue": "98,37", "head": "250"}, False),
            ("an unknown policy", "queue=98,37&head=53&policies=fifo,elevator", ["elevator"],
             {"queue": "98,37"}, True),
            ("an exercise's seed that is not a number", "seed=abc&size=6", ["--exercise", "abc"],
             {"size": "6"}, False),
            ("bad URL encoding", "queue=98,37&head=%E0%A4", ["URL"], {"queue": "98,37"}, True),
            ("a key without a value", "queue=98,37&head", ["head"], {"queue": "98,37"}, True),
            ("a seed beside a queue and a head, which it poses itself",
             "seed=7&size=6&queue=98,37&head=5", ["seed= poses its own queue: queue=, head="],
             {"size": "6"}, False),
        ]
        for name, fragment, named, kept, answered in cases:
            with self.subTest(name):
                self.open(fragment + "&lang=en")
                message = self.message()
                self.assertIn("malformed", message)
                for word in named:
                    self.assertIn(word, message)
                for field, value in kept.items():
                    self.assertEqual(self.js("return document.getElementById('%s').value" % field),
                                     value)
                # What could be read is still answered; a refused queue shows no answers.
                self.assertEqual(self.js("return !document.getElementById('corrige').hidden"),
                                 answered)

    def test_the_page_reads_in_french_and_switches_to_english_in_the_link(self):
        self.open("queue=%s&head=53&cylinders=200&policies=pctr" % BOOK_QUEUE)
        self.assertEqual(self.js("return document.documentElement.lang"), "fr")
        self.assertEqual(self.summary(), [["PCTR", 236, "29,50"]])
        self.browser.find_element("id", "langue").click()
        self.assertEqual(self.js("return document.documentElement.lang"), "en")
        self.assertEqual(self.summary(), [["SSTF", 236, "29.50"]])
        self.assertTrue(self.js("return location.hash.endsWith('&lang=en')"))
        self.assertEqual(self.js("return document.getElementById('suivant').textContent"),
                         "Next service ▶")

    def test_the_policies_are_named_and_noted_as_the_lab_module_describes_them(self):
        # Another book's words in the link (satf, cscan, sptf, clook); each caption names the
        # variant in the page's language.
        self.open("queue=%s&head=53&cylinders=200&policies=satf,cscan,sptf,clook" % BOOK_QUEUE)
        checked = "return [...document.querySelectorAll('#policies input:checked')].map(b => b.value)"
        captions = "return [...document.querySelectorAll('#pas caption')].map(c => c.textContent)"
        self.assertEqual(self.js(checked), ["c-scan", "c-look", "pctp"])
        self.assertEqual(self.js(captions),
                         ["C-SCAN (retour compté)", "C-LOOK (saut à la requête la plus lointaine)",
                          "PCTP"])
        self.browser.find_element("id", "langue").click()
        self.assertEqual(self.js(captions),
                         ["C-SCAN (return trip counted)", "C-LOOK (jumps to the farthest request)",
                          "SATF"])

    def rows(self, selector):
        return self.js("return [...document.querySelectorAll('%s')].map(r =>"
                       " [...r.cells].map(c => c.textContent))" % selector)

    def chart_texts(self):
        return self.js("return [...document.querySelectorAll('#graphique svg text')]"
                       ".map(t => t.textContent)")

    def test_a_time_per_cylinder_gives_every_figure_its_milliseconds(self):
        cases = [("en", "320 ms", "99.5", "head movement 640"),
                 ("fr", "320 ms", "99,5", "déplacement 640")]
        for lang, fifo_time, return_ms, panel in cases:
            with self.subTest(lang):
                self.open("queue=%s&head=53&cylinders=200&policies=fifo,c-scan&cylinder_time=0.5"
                          "&lang=%s" % (BOOK_QUEUE, lang))
                self.assertEqual(self.message(), "")
                summary = self.rows("#resume tbody tr")
                self.assertEqual([r[:3] for r in summary],
                                 [["FIFO", "640", fifo_time], ["C-SCAN", "382", "191 ms"]])
                self.assertFalse(self.js("return document.getElementById('colonne-temps').hidden"))
                # C-SCAN's return, serving nothing, counted in cylinders and milliseconds.
                trips = self.rows("#pas table[data-policy=\"C-SCAN\"] tr.trajet")
                self.assertEqual(trips[1][:3], ["199", "0", "199"])
                self.assertEqual(trips[1][4], return_ms)
                self.assertIn(panel, self.chart_texts())
                self.assertIn(fifo_time, self.chart_texts())
        # The form puts the time in the link it writes, and takes it away when emptied.
        self.browser.find_element("css selector", "#formulaire button[type=submit]").click()
        self.assertIn("cylinder_time=0.5", self.js("return location.hash"))
        self.js("document.getElementById('cylinder-time').value = ''")
        self.browser.find_element("css selector", "#formulaire button[type=submit]").click()
        self.assertNotIn("cylinder_time", self.js("return location.hash"))
        self.assertTrue(self.js("return document.getElementById('colonne-temps').hidden"))

    def test_the_chart_and_the_refusals_follow_the_pages_language(self):
        self.open("queue=%s&head=53&cylinders=200&policies=pctr" % BOOK_QUEUE)
        self.assertIn("déplacement 236", self.chart_texts())
        self.assertIn("PCTR", self.chart_texts())
        self.browser.find_element("id", "langue").click()
        self.assertIn("head movement 236", self.chart_texts())
        self.assertIn("SSTF", self.chart_texts())
        self.assertNotIn("PCTR", self.chart_texts())
        self.browser.find_element("id", "langue").click()
        self.assertIn("déplacement 236", self.chart_texts())

        self.open("queue=98,37&head=250&cylinders=200")
        self.assertIn("« 250 » n'est pas un cylindre du disque (0..199)", self.message())
        self.browser.find_element("id", "langue").click()
        self.assertIn("250 is not a cylinder of the disk (0..199)", self.message())
        self.open("queue=98,37&head=5&cylinders=200&cylinder_time=six")
        self.assertIn("--cylinder-time : « six » n'est pas un nombre de millisecondes",
                      self.message())
        # A French decimal comma is the lab's point.
        self.open("queue=98,37&head=53&cylinders=200&policies=fifo&cylinder_time=0,25")
        self.assertEqual(self.message(), "")
        self.assertEqual(self.rows("#resume tbody tr")[0][2], "26,5 ms")

    def test_an_exercise_states_its_variants_and_keeps_its_command_for_the_answers(self):
        self.open("seed=7&size=6&lang=en")
        self.js("window.simdisqueLabNoPrint = true")
        variants = self.js("return document.getElementById('variantes').textContent")
        self.assertIn("SCAN (to the end cylinder)", variants)
        self.assertIn("C-SCAN (return trip counted)", variants)
        self.assertTrue(self.js("return document.getElementById('commande').hidden"))

        def printed(n):
            self.browser.find_element("id", "imprimer").click()
            web.attendre(self.browser, "window.simdisqueLab.printed === %d" % n, "the handout")
            return self.js("return window.simdisqueLab.handout")

        handout = printed(1)
        self.assertIn("<h1>Exercise 7</h1>", handout)
        self.assertIn("Total head movement:", handout)
        self.assertNotIn("Answers", handout)
        self.assertNotIn("simdisque-batch", handout)
        self.browser.find_element("id", "reponses").click()
        self.assertFalse(self.js("return document.getElementById('commande').hidden"))
        self.assertIn("simdisque-batch --queue",
                      self.js("return document.getElementById('commande').textContent"))
        handout = printed(2)
        self.assertIn("Answers — Exercise 7", handout)
        self.assertIn("<svg", handout)

        # The page itself on paper: the question and the answers, no form and no buttons.
        pdf = os.path.join(WORK, "lab-page.pdf")
        with open(pdf, "wb") as f:
            f.write(base64.b64decode(self.browser.execute_cdp_cmd(
                "Page.printToPDF", {"printBackground": False})["data"]))
        if shutil.which("pdftotext"):
            text = subprocess.run(["pdftotext", pdf, "-"], check=True, capture_output=True,
                                  text=True).stdout
            self.assertIn("What is the head movement of each policy?", text)
            self.assertIn("Head movement", text)
            for button in ("Compute", "Random exercise", "Download the chart"):
                self.assertNotIn(button, text)
        if shutil.which("pdftoppm"):
            subprocess.run(["pdftoppm", "-r", "50", "-png", "-f", "1", "-l", "1", pdf,
                            os.path.join(WORK, "lab-page-printed")], check=True)

    def test_a_long_queue_is_drawn_as_it_is_read_and_a_longer_one_refused_by_name(self):
        queue = long_queue(20000)
        entries = queue.split(",")
        path = os.path.join(WORK, "long-queue.txt")
        with open(path, "w", encoding="ascii") as f:
            f.write(queue)
        expected = json.loads(batch("--queue-file", path, "--head", "0", "--cylinders", "200",
                                    "--policies", "all", "--steps", "--format", "json"))
        self.open("queue=%s&head=0&cylinders=200&lang=en" % queue)
        self.assertEqual(self.message(), "")
        # The page's answers are the runner's JSON, every step of every policy.
        self.assertEqual(json.loads(self.js(
            "return JSON.stringify(window.simdisqueLab.answer.results)")), expected)
        self.assertEqual([r[1] for r in self.summary()],
                         [s["head_movement"] for s in expected["strategies"]])
        self.assertEqual(self.rows("#resume tbody tr")[0][-1],
                         "0 " + " ".join(entries[:100]) + " … and 19,900 more")
        # Each table draws its first rows, and more as they are asked for.
        drawn = ("return [...document.querySelectorAll('#pas table')]"
                 ".map(t => t.tBodies[0].rows.length)")
        self.assertEqual(self.js(drawn), [100] * 7)
        more = "#pas table[data-policy=\"FIFO\"] button.more-steps"
        self.assertEqual(self.browser.find_element("css selector", more).text,
                         "Show 1,000 more steps (100 of 20,000)")
        self.browser.find_element("css selector", more).click()
        self.assertEqual(self.js(drawn)[0], 1100)
        self.assertEqual(self.browser.find_element("css selector", more).text,
                         "Show 1,000 more steps (1,100 of 20,000)")
        # The cursor draws each table as far as it goes.
        self.js("for (let i = 0; i < 1500; i++) document.getElementById('suivant').click()")
        lit = self.rows("#pas tr.allume")
        self.assertEqual(len(lit), 7)
        self.assertEqual(lit[0][:2], [entries[1498], entries[1499]])
        self.assertTrue(all(n >= 1500 for n in self.js(drawn)))

        # Past the bound the page states, a named refusal in either language; the form keeps
        # the queue.
        self.assertIn("100,000 at most",
                      self.js("return document.querySelector('[data-texte=file]').textContent"))
        longer = long_queue(100001)
        self.open("queue=%s&head=0&cylinders=200&lang=en" % longer)
        self.assertIn("--queue: 100001 entries, where the page takes 100000 at most",
                      self.message())
        self.assertTrue(self.js("return document.getElementById('corrige').hidden"))
        self.assertEqual(self.js("return document.getElementById('queue').value"), longer)
        self.browser.find_element("id", "langue").click()
        self.assertIn("--queue : 100001 entrées, quand la page en prend 100000 au plus",
                      self.message())
        self.assertIn("100 000 au plus",
                      self.js("return document.querySelector('[data-texte=file]').textContent"))

    def test_a_links_policies_are_read_as_the_command_reads_them(self):
        every = ["fifo", "pctr", "scan", "look", "c-scan", "c-look", "pctp"]
        cases = [("all beside a policy", "all,fifo", every, ""),
                 ("all and aliases in any case", "FCFS,All,sstf", every, ""),
                 ("a policy named twice, by its alias", "Sstf,PCTR", ["pctr"], ""),
                 ("all beside an unknown policy", "all,elevator", every, "elevator"),
                 ("an unknown policy alone, every box as the lab is asked", "elevator", every,
                  "elevator")]
        checked = ("return [...document.querySelectorAll('#policies input:checked')]"
                   ".map(b => b.value)")
        for name, policies, expected, named in cases:
            with self.subTest(name):
                self.open("queue=%s&head=53&policies=%s&lang=en" % (BOOK_QUEUE, policies))
                self.assertEqual(self.js(checked), expected)
                self.assertEqual(len(self.summary()), len(expected))
                if named:
                    self.assertIn('the policy "%s" is unknown' % named, self.message())
                else:
                    self.assertEqual(self.message(), "")
        # With no box checked the lab answers for every policy, and the link says all.
        self.js("document.querySelectorAll('#policies input').forEach(b => b.checked = false)")
        self.browser.find_element("css selector", "#formulaire button[type=submit]").click()
        self.assertIn("&policies=all&", self.js("return location.hash"))
        self.assertEqual(len(self.summary()), 7)

    def test_hostile_links_reach_the_page_as_text_and_take_no_memory(self):
        hostile = '<img src=x onerror="window.injected=1">'
        quoted = urllib.parse.quote(hostile, safe="")
        # Every key of the link, and an unknown one, given the markup: each is named, as
        # text, and runs nothing.
        cases = [("queue", "--queue"), ("head", "--head"), ("cylinders", "--cylinders"),
                 ("direction", "direction="), ("previous", "--previous"),
                 ("policies", "policy"), ("lang", "langue"), ("seed", "--exercise"),
                 ("size", "--size"), ("cylinder_time", "--cylinder-time"), (quoted, "key")]
        for key, named in cases:
            with self.subTest(key):
                extra = "&seed=7" if key == "size" else ""
                self.open("queue=98,37&head=53&%s=%s%s&lang=en" % (key, quoted, extra)
                          if key not in ("queue", "head", "lang") else
                          "queue=98,37&head=53&%s=%s" % (key, quoted))
                message = self.message()
                self.assertIn("<img", message)
                self.assertIn(named, message)
                self.assertEqual(self.js("return [window.injected, "
                                         "document.querySelectorAll('img').length]"), [None, 0])
        # A link of a million and a half characters is read and refused as a short one.
        self.open("queue=98,37&head=%s&lang=en" % ("9" * 1500000))
        self.assertIn("--head: %s... (1500000 characters)" % ("9" * 32), self.message())
        # A long word the lab cuts has its length said in French on the French page.
        self.open("queue=%s&head=53" % ("9" * 50))
        self.assertIn("%s... (50 caractères)" % ("9" * 32), self.message())
        # What the form holds goes into its link encoded: a typed "&lang=en" stays the head's
        # and the size's.
        self.open("queue=98,37&head=53")
        self.js("document.getElementById('head').value = '5&lang=en'")
        self.browser.find_element("css selector", "#formulaire button[type=submit]").click()
        link = self.js("return location.hash")
        self.assertIn("queue=98,37&head=5%26lang%3Den&", link)
        self.open(link[1:])
        self.assertEqual(self.js("return [document.documentElement.lang, "
                                 "document.getElementById('head').value]"), ["fr", "5&lang=en"])
        self.js("document.getElementById('size').value = '6&queue=1'")
        self.browser.find_element("id", "hasard").click()
        self.assertIn("&size=6%26queue%3D1", self.js("return location.hash"))
        # An encoded language is read as every key is, the last one given winning.
        self.open("queue=98,37&head=53&lang=fr&lang=%65n")
        self.assertEqual(self.js("return document.documentElement.lang"), "en")
        # Many faults are counted past the first ten; a long word is cut as the lab cuts it.
        self.open("queue=98,37&head=53&" + "&".join("k%d=1" % i for i in range(5000)) +
                  "&policies=" + "x" * 100000 + "&lang=en")
        message = self.message()
        self.assertIn('the key "k9" is unknown ; and 4,991 more', message)
        self.assertNotIn("k10", message)
        self.assertLess(len(message), 1000)
        self.open("queue=98,37&head=53&policies=" + "x" * 100000 + "&lang=en")
        self.assertIn('the policy "%s... (100,000 characters)" is unknown' % ("x" * 32),
                      self.message())
        self.open("queue=98,37&head=53&policies=" + "," * 200000 + "&lang=en")
        self.assertLess(len(self.message()), 1000)
        self.assertIn("and 199,991 more", self.message())

    def test_a_screenshot_of_an_exercise_with_its_chart(self):
        # For the eye, not an assertion: the page as a class sees it.
        self.browser.set_window_size(1400, 1500)
        try:
            self.open("queue=%s&head=53&cylinders=200&direction=up&policies=all&lang=en"
                      "&cylinder_time=6" % BOOK_QUEUE)
            for _ in range(3):
                self.browser.find_element("id", "suivant").click()
            self.browser.save_screenshot(os.path.join(WORK, "lab-page.png"))
        finally:
            self.browser.set_window_size(1000, 800)


def main():
    global PAGE, BATCH, WORK
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    PAGE, BATCH, WORK = (os.path.abspath(a) for a in sys.argv[1:])
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    web.TRAVAIL = WORK
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    failed = len(result.failures) + len(result.errors)
    print("lab page: %d passed, %d failed" % (result.testsRun - failed, failed))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
