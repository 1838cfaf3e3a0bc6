"""The module's keywords are the options' one description under the snake-case rule: each
disk field of the modelled disk's table (model/disk_fields.h, as the presets' columns give
it) is a keyword and an attribute of Disk, and the option of that name is simdisque-lab's;
every keyword of the module's calls is an option of its command by that rule, or says which
it is; and the compiled module's stub declares what the module has."""

import ast
import inspect
import re
from pathlib import Path

import pytest

import simdisque
from simdisque import _simdisque


STUB = Path(simdisque.__file__).with_name("_simdisque.pyi")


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


def options_of(program, command=None):
    return {
        name
        for name, _value, _group, commands in _simdisque.options(program)
        if command is None or command in commands
    }


# The keywords that set an option other than their snake-case name's, and what each sets.
OTHER_SPELLINGS = {
    ("Disk", "preset"): "--disk",
    ("read_trace", "format"): "--from",
    ("read_trace", "path"): "FILE",
    ("validate", "format"): "--from",
    ("validate", "trace"): "TRACE",
    ("batch", "requests"): "FILE",
}
# The keywords that are Python's own and set no option.
PYTHONS_OWN = {
    ("workload", "more"),  # the workload's further options, each by the same rule
    ("run", "records"),
    ("sweep", "client"),
    ("sweep", "progress"),
    ("sweep", "workload_options"),
    ("validate", "records"),
}


@pytest.mark.parametrize(
    "function, program, command",
    [
        (simdisque.Disk.__init__, "simdisque-lab", "run"),
        (simdisque.workload, "simdisque-lab", "run"),
        (simdisque.run, "simdisque-lab", "run"),
        (simdisque.read_trace, "simdisque-lab", "run"),
        (simdisque.sweep, "simdisque-lab", "sweep"),
        (simdisque.validate, "simdisque-lab", "validate"),
        (simdisque.queue, "simdisque-batch", None),
        (simdisque.batch, "simdisque-batch", None),
    ],
)
def test_every_keyword_is_an_option_of_its_command_by_the_snake_case_rule(
    function, program, command
):
    options = options_of(program, command)
    assert options, (program, command)
    owner = function.__qualname__.split(".")[0]
    for key in inspect.signature(function).parameters:
        if key == "self" or (owner, key) in PYTHONS_OWN:
            continue
        option = OTHER_SPELLINGS.get((owner, key), "--" + key.replace("_", "-"))
        assert option in options, (owner, key, option)


def test_the_options_come_from_each_programs_description():
    batch = options_of("simdisque-batch")
    assert {"FILE", "--tracks", "--scan-direction", "--queue", "--lang"} <= batch
    assert {"--disk", "--policies", "--warmup", "--rates"} <= options_of("simdisque-lab", "sweep")
    assert "--rates" not in options_of("simdisque-lab", "run")
    assert "TRACE" in options_of("simdisque-lab", "validate")
    # simdisque-lab sweep's rows are those the module's sweep command is declared from.
    assert options_of("simdisque-lab", "sweep") == {
        name for name, _value, _text, _group in _simdisque.sweep_options()
    }
    with pytest.raises(ValueError, match="not a program: simdisque-labs"):
        _simdisque.options("simdisque-labs")


def stub():
    """The compiled module as its stub declares it: each name with its parameters' names
    (None for a constant), a class with its methods'."""
    tree = ast.parse(STUB.read_text(encoding="utf-8"))
    declared = {}

    def parameters(f):
        return [a.arg for a in f.args.args if a.arg != "self"]

    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            declared[node.name] = parameters(node)
        elif isinstance(node, ast.ClassDef):
            declared[node.name] = {
                f.name: parameters(f) for f in node.body if isinstance(f, ast.FunctionDef)
            }
        elif isinstance(node, ast.AnnAssign):
            declared[node.target.id] = None
    return declared


def compiled_parameters(f):
    """A compiled function's parameters as pybind11's signature names them, or None where
    it does not (arg0, arg1, ...)."""
    first = f.__doc__.splitlines()[0]
    inside = first[first.index("(") + 1 : first.rindex(")")]
    names, depth, word = [], 0, ""
    for c in inside + ",":
        if c in "[(":
            depth += 1
        elif c in "])":
            depth -= 1
        if c == "," and depth == 0:
            names.append(word.split(":")[0].strip())
            word = ""
        else:
            word += c
    names = [n for n in names if n and n != "self"]
    return None if any(re.fullmatch(r"arg\d+", n) for n in names) else names


def test_the_stub_declares_the_compiled_module_as_it_is():
    declared = stub()
    public = {n for n in dir(_simdisque) if not n.startswith("_")} | {"__version__"}
    assert set(declared) == public
    for name, parameters in declared.items():
        value = getattr(_simdisque, name)
        if parameters is None:
            assert not callable(value), name
        elif isinstance(parameters, dict):
            methods = {m for m in vars(value) if not m.startswith("_")}
            assert set(parameters) - {"__init__"} == methods, name
            for method, names in parameters.items():
                given = compiled_parameters(getattr(value, method))
                assert given is None or given == names, (name, method)
        else:
            given = compiled_parameters(value)
            assert given is None or given == parameters, name
