#!/usr/bin/python3
"""The lab page's modelled mode in headless Chromium: a link runs the modelled disk in the
page, and the page must show the homework's answers, offer the very CSV and JSON that
simdisque-lab prints for the command it gives, fill each policy's table as the played time
passes, step and play by its keys, and name what a link got wrong in French and English.

    /usr/bin/python3 tests/web/lab_modelled_test.py PAGE_DIR SIMDISQUE_LAB WORK_DIR [TEST...]"""

import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import navigateur_test as web  # noqa: E402  the server, the browser and the waits

PAGE = LAB = WORK = None

# The CSV's cells each table column shows, in the table's order.
TABLE_CELLS = ["request", "block", "cylinder", "sector", "start_ms", "seek_ms", "latency_ms",
               "transfer_ms", "end_ms", "response_ms"]
SPEEDS = [0.25, 0.5, 1, 2, 4, 8, 16]
FOUR_POLICIES = "mode=modelled&disk=ostep&count=12&rate=4&seed=5&policies=fcfs,sstf,satf,c-look"

MODELLED = "window.simdisqueLab.modelled"
SETTLED = ("window.simdisqueLab && window.simdisqueLab.modelled && "
           "(window.simdisqueLab.modelled.ready || window.simdisqueLab.modelled.fault || "
           "window.simdisqueLab.modelled.problems.length > 0)")


def parse_csv(text):
    return list(csv.DictReader(io.StringIO(text)))


def event_times(rows):
    """Every time at which something happens to a request, over all policies, once each:
    its arrival, the start of its service, the end of its seek (the overhead comes before
    it) and of its rotation, counted back from its end, and its end."""
    times = set()
    for r in rows:
        end, transfer, latency = float(r["end_ms"]), float(r["transfer_ms"]), float(r["latency_ms"])
        times.update([float(r["arrival_ms"]), float(r["start_ms"]), end - transfer - latency,
                      end - transfer, end])
    return sorted(times)


class ModelledPage(unittest.TestCase):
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
        web.attendre(self.browser, SETTLED, "the modelled run's answer")

    def js(self, script, *args):
        return self.browser.execute_script(script, *args)

    def state(self, *keys):
        got = self.js("const m = %s; return arguments[0].map(k => m[k]);" % MODELLED, list(keys))
        return got[0] if len(keys) == 1 else got

    def message(self):
        return self.js("const m = document.getElementById('message'); "
                       "return m.hidden ? '' : m.textContent;")

    def tables(self):
        """Each policy's table as shown: its rows' cells, in order."""
        return self.js("""const out = [];
            for (let i = 0; ; i++) {
              const t = document.getElementById('modelled-table-' + i);
              if (!t) return out;
              out.push([...t.tBodies[0].rows].map(r => [...r.cells].map(c => c.textContent)));
            }""")

    def key(self, k):
        # The keys are the page's, not a field's: nothing holds the focus.
        self.js("if (document.activeElement) document.activeElement.blur()")
        web.taper(self.browser, k)

    def seek_to_end(self):
        self.js("%s.seek(%s.end_ms)" % (MODELLED, MODELLED))
        web.attendre(self.browser, "%s.time_ms === %s.end_ms" % (MODELLED, MODELLED),
                     "the played time at the end")

    def expected_table(self, rows, policies):
        """The CSV's rows, a table a policy in the order served, as the page must show them."""
        return [[[r[c] for c in TABLE_CELLS] for r in rows if r["policy"] == p] for p in policies]

    def download_csv(self):
        for f in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, f))
        self.js("""const b = [...document.querySelectorAll('button')].find(b =>
                     b.id === "m-csv");
                   b.click();""")
        deadline = time.monotonic() + web.DELAI_S
        while True:
            names = [n for n in os.listdir(self.downloads) if not n.endswith(".crdownload")]
            if names:
                break
            self.assertLess(time.monotonic(), deadline, "the CSV download")
            time.sleep(0.1)
        with open(os.path.join(self.downloads, names[0]), encoding="utf-8", newline="") as f:
            return f.read()

    def command_run(self):
        """Runs the command the page gives, in a folder holding its request file; returns its
        JSON and the CSV it wrote."""
        command, request_file = self.state("command", "requestFile")
        self.assertEqual(command[:2], ["simdisque-lab", "run"])
        folder = tempfile.mkdtemp(dir=WORK, prefix="command-")
        if request_file is not None:
            self.assertEqual(command[-1], "requests.txt")
            with open(os.path.join(folder, "requests.txt"), "w", encoding="utf-8",
                      newline="") as f:
                f.write(request_file)
        done = subprocess.run([LAB, *command[1:]], cwd=folder, capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(folder, "requests.csv"), encoding="utf-8", newline="") as f:
            written = f.read()
        return done.stdout, written

    def test_the_homeworks_requests_show_its_seek_rotation_and_transfer(self):
        # The OSTEP disk homework's disk (disk.py's defaults: 3 tracks of 12 sectors, a
        # revolution of 360, a seek of 40 a track, the head halfway through sector 6):
        # block 10 is 3.5 sectors on (105), block 11 is next under the head, block 18 is a
        # track up and 170 units round after the seek.
        cases = [("10", ["0", "105", "30"], None),
                 ("10,11", ["0", "0", "30"], None),
                 ("10,18", ["40", "170", "30"], "375")]
        for requests, seek_rotation_transfer, end in cases:
            with self.subTest(requests):
                self.open("mode=modelled&requests=%s&policies=fcfs" % requests)
                self.assertEqual(self.message(), "")
                self.seek_to_end()
                (table,) = self.tables()
                last = table[-1]
                self.assertEqual(len(table), len(requests.split(",")))
                self.assertEqual(last[5:8], seek_rotation_transfer)
                if end:
                    self.assertEqual(last[8], end)

    def test_the_page_is_the_command_it_gives(self):
        cases = [
            ("Poisson arrivals on the HP 97560, four policies",
             "mode=modelled&disk=hp97560&policies=fcfs,sstf,satf,look&count=200&rate=40&seed=7"
             "&size=8", ["FCFS", "SSTF", "SATF", "LOOK"], None),
            ("a request list with times",
             "mode=modelled&requests=0:10,5:30,5:2,40:35&policies=fcfs,sstf", ["FCFS", "SSTF"],
             "0 10 1 R\n5 30 1 R\n5 2 1 R\n40 35 1 R\n"),
            ("the geometry overridden, the arm started on cylinder 5 going down",
             "mode=modelled&disk=ostep&cylinders=10&sectors=24&rpm=600&start=5&direction=down"
             "&count=30&rate=5&seed=3&policies=look,c-look,satf&lang=en",
             ["LOOK", "C-LOOK", "SATF"], None),
        ]
        for name, fragment, policies, request_file in cases:
            with self.subTest(name):
                self.open(fragment)
                self.assertEqual(self.message(), "")
                self.assertIsNone(self.state("fault"))
                if request_file is not None:
                    self.assertEqual(self.state("requestFile"), request_file)
                printed, written = self.command_run()
                page_csv = self.state("csv")
                self.assertEqual(self.download_csv(), page_csv)
                self.assertEqual(page_csv, written)
                results = json.loads(self.js("return JSON.stringify(%s.results)" % MODELLED))
                self.assertEqual(json.dumps(results), json.dumps(json.loads(printed)))
                self.seek_to_end()
                self.assertEqual(self.tables(), self.expected_table(parse_csv(written),
                                                                    policies))

    def test_four_policies_play_step_and_change_speed(self):
        self.open(FOUR_POLICIES)
        self.assertEqual(self.message(), "")
        rows = parse_csv(self.state("csv"))
        events = event_times(rows)
        end_ms = self.state("end_ms")
        self.assertEqual(end_ms, max(float(r["end_ms"]) for r in rows))
        self.assertEqual(self.state("time_ms", "playing"), [0, False])
        self.assertEqual([len(t) for t in self.tables()], [0, 0, 0, 0])

        # p plays, and p again holds the time where it is.
        self.key("p")
        web.attendre(self.browser, "%s.playing && %s.time_ms > 0" % (MODELLED, MODELLED),
                     "the played time advancing")
        self.key("p")
        held = self.state("time_ms")
        self.assertFalse(self.state("playing"))
        time.sleep(0.5)
        self.assertEqual(self.state("time_ms"), held)

        # n goes to the next event of any policy's requests, b back to the one before.
        self.js("%s.seek(0)" % MODELLED)
        seen = []
        for _ in range(4):
            self.key("n")
            seen.append(self.state("time_ms"))
        self.assertEqual(seen, [t for t in events if t > 0][:4])
        self.key("b")
        self.assertEqual(self.state("time_ms"), seen[2])
        self.js("%s.seek(%s.end_ms)" % (MODELLED, MODELLED))
        self.key("n")
        self.assertEqual(self.state("time_ms"), end_ms)

        # + and - double and halve the speed, within a quarter and 16.
        speed = self.state("speed")
        self.assertIn(speed, SPEEDS)
        for _ in range(len(SPEEDS)):
            self.key("+")
        self.assertEqual(self.state("speed"), 16)
        self.key("-")
        self.assertEqual(self.state("speed"), 8)
        for _ in range(len(SPEEDS)):
            self.key("-")
        self.assertEqual(self.state("speed"), 0.25)

        # Dragging the time line: halfway between two ends, each table shows the requests
        # ended by then.
        ends = sorted({float(r["end_ms"]) for r in rows})
        middle = ends[len(ends) // 2]
        between = (middle + ends[len(ends) // 2 + 1]) / 2
        self.js("""const r = [...document.querySelectorAll('input[type=range]')].find(r =>
                     r.offsetParent !== null);
                   r.value = arguments[0];
                   r.dispatchEvent(new Event('input', {bubbles: true}));""", between)
        moved = self.state("time_ms")
        self.assertLess(abs(moved - between), (ends[-1] - ends[0]) / 100)
        policies = ["FCFS", "SSTF", "SATF", "C-LOOK"]
        self.assertEqual([len(t) for t in self.tables()],
                         [sum(1 for r in rows if r["policy"] == p and float(r["end_ms"]) <= moved)
                          for p in policies])

        # Played from just before the last end, the run stops there with every row shown.
        self.js("%s.seek(%s.end_ms * 0.99)" % (MODELLED, MODELLED))
        self.key("p")
        web.attendre(self.browser, "!%s.playing" % MODELLED, "the run played to its end")
        self.assertEqual(self.state("time_ms"), end_ms)
        self.assertEqual(self.tables(), self.expected_table(rows, policies))

    def test_the_forms_run_writes_the_link_of_the_same_run(self):
        self.open("mode=modelled&requests=0:10,5:30,5:2&policies=fcfs,sstf&size=2")
        self.js("document.getElementById('m-count').value = '7'")  # the list's run ignores it
        self.js("document.getElementById('m-start').value = '2'")
        before = self.state("command")
        self.browser.find_element("css selector", "#m-form button[type=submit]").click()
        web.attendre(self.browser, "%s.ready && %s.command.join(' ') !== %s" %
                     (MODELLED, MODELLED, json.dumps(" ".join(before))), "the form's run")
        command, csv_text = self.state("command", "csv")
        self.assertIn("--start-cylinder 2", " ".join(command))
        self.assertEqual(self.state("requestFile"), "0 10 2 R\n5 30 2 R\n5 2 2 R\n")
        link = self.js("return location.hash")
        self.open(link[1:])
        self.assertEqual(self.state("command", "csv"), [command, csv_text])
        # The language switch keeps the mode and the run, and names the columns anew.
        heads = "return [...document.getElementById('modelled-table-0').tHead.rows[0].cells]" \
                ".map(c => c.textContent)"
        self.assertEqual(self.js(heads)[4:6], ["début", "recherche"])
        self.browser.find_element("id", "langue").click()
        web.attendre(self.browser, "document.documentElement.lang === 'en'", "English")
        self.assertEqual(self.js(heads)[4:6], ["start", "seek"])
        self.assertEqual(self.js("return document.getElementById('lien-programme').textContent"),
                         "The program")
        self.assertIn("mode=modelled", self.js("return location.hash"))
        self.assertEqual(self.state("csv"), csv_text)

    def test_a_malformed_link_names_its_faults_and_keeps_what_it_read(self):
        self.open("mode=modelled&count=abc&policies=fcfs,nosuch&disk=ostep&start=1&lang=en")
        web.attendre(self.browser, "!document.getElementById('message').hidden",
                     "the message")
        message = self.message()
        for named in ("abc", "nosuch"):
            self.assertIn(named, message)
        kept = self.js("""return [document.getElementById('m-disk').value,
            document.getElementById('m-start').value, document.getElementById('m-count').value,
            [...document.querySelectorAll('#m-policies input[type=checkbox]:checked')]
              .map(b => b.id)]""")
        self.assertEqual(kept, ["ostep", "1", "abc", ["m-policy-fcfs"]])
        # What the link says beside a good request list is named, and the list is run.
        cases = [("an entry that is no request", "requests=10,1x:5,3:18", ["1x:5"],
                  "0 10 1 R\n3 18 1 R\n"),
                 ("an unknown key, and a seed beside the list", "requests=10&seed=3&colour=red",
                  ["colour", "seed="], "0 10 1 R\n")]
        for name, fragment, named, request_file in cases:
            with self.subTest(name):
                self.open("mode=modelled&%s&policies=fcfs&lang=en" % fragment)
                message = self.message()
                self.assertIn("malformed", message)
                for word in named:
                    self.assertIn(word, message)
                self.assertEqual(self.state("requestFile"), request_file)

    def test_refusals_are_the_modules_in_french_and_in_english(self):
        # A refusal the command shares is its very message; the page's own bounds and the
        # described drives are refused by name.
        cases = [
            ("a rotation of no speed", "disk=ostep&rpm=0&count=5",
             ["--disk", "ostep", "--rpm", "0", "--count", "5"], []),
            ("a seek curve of one figure", "seek=linear:1&count=5",
             ["--seek", "linear:1", "--count", "5"], []),
            ("more requests than the page takes", "count=20001", None, ["20000", "--count"]),
            ("five policies", "policies=fcfs,sstf,scan,look,satf", None, ["4", "--policies"]),
            ("a described drive", "disk=cheetah9lp", None, ["cheetah9lp"]),
        ]
        for name, fragment, command, named in cases:
            with self.subTest(name):
                said = {}
                for lang in ("fr", "en"):
                    self.open("mode=modelled&%s&lang=%s" % (fragment, lang))
                    said[lang] = self.message()
                    self.assertTrue(self.state("fault"), lang)
                    for word in named:
                        self.assertIn(word, said[lang].replace("\u202f", "").replace(" ", "")
                                      if word.isdigit() else said[lang])
                self.assertNotEqual(said["fr"], said["en"])
                if command:
                    done = subprocess.run([LAB, "run", *command], capture_output=True,
                                          text=True)
                    self.assertEqual(done.returncode, 2)
                    english = done.stderr.strip().split("simdisque-lab: ", 1)[1]
                    self.assertIn(english, said["en"])
                    self.assertNotIn(english, said["fr"])


def main():
    global PAGE, LAB, WORK
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    PAGE, LAB, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    web.TRAVAIL = WORK
    result = unittest.main(argv=[sys.argv[0], "-v", *sys.argv[4:]], exit=False).result
    # A test whose subtests fail is one failed test.
    failed = len({getattr(t, "test_case", t).id() for t, _ in result.failures + result.errors})
    print("lab page, modelled: %d passed, %d failed" % (result.testsRun - failed, failed))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
