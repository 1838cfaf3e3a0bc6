#!/usr/bin/python3
"""An exercise's handout printed by a real browser (headless Chromium's print to PDF): the
question alone on one page, its empty tables to fill in; with the answers, the key from the
second page on, with its chart. Pages are counted in the PDF; the text is read back with
pdftotext (poppler-utils) where it is installed.

    /usr/bin/python3 tests/batch/handout_print.py SIMDISQUE_BATCH WORK_DIR"""

import os
import re
import shutil
import subprocess
import sys
import tempfile


def print_to_pdf(html, pdf):
    profile = tempfile.mkdtemp(prefix="simdisque-chromium-")
    try:
        command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--no-pdf-header-footer", f"--user-data-dir={profile}",
                   f"--print-to-pdf={pdf}"]
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        subprocess.run(command + ["file://" + os.path.abspath(html)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def pages(pdf):
    """The PDF's pages, as its page objects count them."""
    with open(pdf, "rb") as f:
        return len(re.findall(rb"/Type\s*/Page[^s]", f.read()))


def page_texts(pdf):
    """Each page's text, or None without pdftotext."""
    if not shutil.which("pdftotext"):
        return None
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True,
                          text=True).stdout
    return text.split("\f")[:pages(pdf)]


def main():
    batch, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    cases = [
        # (what, options, pages, words on page 1, words from page 2, none of these on page 1)
        ("the question alone, in English", ["--lang", "en"], 1,
         ["Exercise 7", "146, 3, 74, 105, 198, 182, 185, 25", "moving up",
          "SCAN: sweeps on to the end cylinder", "SSTF: the nearest request next",
          "Total head movement:"], [], ["Answers", "simdisque-batch"]),
        ("the question and its key, in French, in milliseconds",
         ["--answers", "--cylinder-time", "0.5"], 3,
         ["Exercice 7", "Chaque cylindre parcouru par la tête prend 0,5 ms",
          "PCTR : Plus Court Temps Recherche", "Déplacement total"],
         ["Corrigé — Exercice 7", "simdisque-batch --queue 146,3,74,105,198,182,185,25",
          "576", "288,0 ms", "Le chemin des têtes"], ["Corrigé", "simdisque-batch"]),
    ]
    failed = 0
    for what, options, expected_pages, first, later, not_first in cases:
        html = os.path.join(work, "handout-%d.html" % len(options))
        pdf = html[:-5] + ".pdf"
        out = subprocess.run([batch, "--exercise", "7", "--handout", html, *options],
                             check=True, capture_output=True, text=True).stdout
        if "Exercise 7" not in out:
            print("%s: the standard output lost the exercise" % what)
            failed += 1
        print_to_pdf(html, pdf)
        n = pages(pdf)
        if n != expected_pages:
            print("%s: %d pages, not %d" % (what, n, expected_pages))
            failed += 1
        texts = page_texts(pdf)
        if texts is None:
            print("%s: %d pages (no pdftotext: the text is not read back)" % (what, n))
            continue
        flat = [re.sub(r"\s+", " ", t) for t in texts]
        rest = " ".join(flat[1:])
        for word in first:
            if word not in flat[0]:
                print("%s: page 1 lacks %r" % (what, word))
                failed += 1
        for word in later:
            if word not in rest:
                print("%s: pages 2 on lack %r" % (what, word))
                failed += 1
        for word in not_first:
            if word in flat[0]:
                print("%s: page 1 gives away %r" % (what, word))
                failed += 1
    print("handout: %s" % ("failed" if failed else "printed as expected"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
