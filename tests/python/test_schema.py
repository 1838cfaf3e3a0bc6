"""The module's keywords are the options' one description under the snake-case rule: each
disk field of the modelled disk's table (model/disk_fields.h, as the presets' columns give
it) is a keyword and an attribute of Disk, and the option of that name is simdisque-lab's."""

import inspect

import simdisque
from simdisque import _simdisque


def disk_fields():
    return [key for key in _simdisque.presets() if key not in ("name", "source")]


def test_every_disk_field_is_a_keyword_and_an_attribute_of_disk():
    keywords = inspect.signature(simdisque.Disk.__init__).parameters
    disk = simdisque.Disk.preset("ostep")
    fields = disk_fields()
    presets = _simdisque.presets()
    ostep = list(presets["name"]).index("ostep")
    assert fields == ["cylinders", "heads", "sectors", "rpm", "seek", "overhead", "phase"]
    for key in fields:
        assert key in keywords, key
        assert getattr(disk, key) == presets[key][ostep], key


def test_every_disk_keyword_names_an_option_of_simdisque_lab():
    options = {name for name, _value, _text, _group in _simdisque.sweep_options()}
    for key in disk_fields():
        assert "--" + key.replace("_", "-") in options, key
