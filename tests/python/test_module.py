"""The module as an editor and help() meet it: its stubs name what it holds, and its
functions say what they take."""

import ast
import inspect
import os

import simdisque
from simdisque import _simdisque


def stub_names(path):
    tree = ast.parse(open(path).read())
    names = set()
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
    return names


def test_the_compiled_cores_stub_names_exactly_what_it_holds():
    stub = os.path.join(os.path.dirname(simdisque.__file__), "_simdisque.pyi")
    held = {n for n in dir(_simdisque) if not n.startswith("__")} | {"__version__"}
    assert stub_names(stub) == held


def test_every_public_name_is_documented():
    for name in simdisque.__all__:
        if name.startswith("__"):
            continue
        thing = getattr(simdisque, name)
        assert inspect.getdoc(thing), name
    assert "time_ms, block, sectors, op" in inspect.getdoc(simdisque.run)
    assert os.path.exists(os.path.join(os.path.dirname(simdisque.__file__), "py.typed"))


def test_dir_lists_what_the_module_offers_not_what_it_imports():
    assert dir(simdisque) == sorted(simdisque.__all__)
    assert not {"np", "pd", "os", "json", "warnings"} & set(dir(simdisque))
    assert all(hasattr(simdisque, name) for name in simdisque.__all__)
