"""The module's texts and files are the same bytes whatever locale its host has set: a
notebook that calls locale.setlocale(locale.LC_ALL, "") under a French or German locale
still gets decimal points in its tables, CSV, JSON and charts."""

import json
import os
import re
import shutil
import subprocess
import sys

import pytest

# Run in a fresh interpreter, so that the locale set stays there: every text the module
# writes, and the sweep's files, as one JSON document on standard output.
CHILD = r"""
import json, locale, os, sys
import simdisque

name = sys.argv[1]
if name != "C":
    locale.setlocale(locale.LC_ALL, name)
    assert locale.localeconv()["decimal_point"] == ",", locale.localeconv()
texts = {}
disk = simdisque.Disk.preset("ostep")
simdisque.sweep(disk, rates=[10, 25.5], policies="fcfs,sstf,vr:0.3", replications=2,
                count=1500, seed=4, out="curve", progress=False)
for ending in ("csv", "json", "svg"):
    with open("curve." + ending) as f:
        texts["curve." + ending] = f.read()
drive = simdisque.Disk.preset("hp97560", overhead=0.25)
texts["run"] = simdisque.run(drive, simdisque.workload(arrivals="poisson:35", count=800,
                                                       seed=2), "all").json()
queue = simdisque.queue([98, 183, 37, 122, 14, 124, 65, 67], head=53, cylinders=200,
                        direction="up", policies="all", steps=True)
texts["queue"] = queue.table() + queue.json()
batch = simdisque.batch(None, policies="all")
texts["batch"] = batch.table() + batch.json()
json.dump(texts, sys.stdout)
"""

LOCALES = ["fr_FR.UTF-8", "de_DE.UTF-8"]


@pytest.fixture(scope="module")
def locales(tmp_path_factory):
    """Decimal-comma locales compiled into a folder of the test's own: a fresh system has
    none generated, and generating them there needs no privilege."""
    if shutil.which("localedef") is None:
        pytest.skip("localedef is not installed: no locale to test under")
    folder = tmp_path_factory.mktemp("locales")
    for name in LOCALES:
        source, charmap = name.split(".")
        # localedef exits 1 on mere warnings; the compiled locale is what counts.
        subprocess.run(["localedef", "-i", source, "-f", charmap, str(folder / name)],
                       capture_output=True, timeout=120)
        assert (folder / name).is_dir(), f"localedef could not compile {name}"
    return folder


def texts_under(name, locales, workdir):
    workdir.mkdir()
    environment = dict(os.environ, LOCPATH=str(locales))
    done = subprocess.run([sys.executable, "-c", CHILD, name], cwd=workdir, env=environment,
                          capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


@pytest.mark.parametrize("name", LOCALES)
def test_a_decimal_comma_locale_changes_no_byte(name, locales, tmp_path):
    plain = texts_under("C", locales, tmp_path / "c")
    under = texts_under(name, locales, tmp_path / "comma")
    # The chart has coordinates between whole pixels: a tenth written with a point.
    assert re.search(r'="\d+\.\d"', plain["curve.svg"])
    for key, text in plain.items():
        assert under[key] == text, key
