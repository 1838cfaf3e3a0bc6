"""The load-curves notebook runs from top to bottom under Debian's Jupyter kernel; its
rendered page is written into the build tree."""

import os
import tempfile

import nbformat
from jupyter_client.manager import KernelManager
from nbclient import NotebookClient
from nbconvert import HTMLExporter


def test_the_load_curves_notebook_runs_without_an_error():
    source = os.path.join(os.environ["SIMDISQUE_NOTEBOOKS"], "load-curves.ipynb")
    notebook = nbformat.read(source, as_version=4)
    # The kernel imports the module from the build tree, as this test does. It talks over
    # Unix sockets of its own, not TCP ports: a port the kernel manager picked and released can
    # be taken by another test (another build's notebook, a Dask cluster) before the kernel
    # binds it, and the kernel then dies before it answers.
    with tempfile.TemporaryDirectory(prefix="kernel-", dir="/tmp") as sockets:
        manager = KernelManager(kernel_name="python3", transport="ipc",
                                ip=os.path.join(sockets, "k"))
        client = NotebookClient(notebook, km=manager, timeout=240, kernel_name="python3",
                                resources={"metadata": {"path": os.environ["SIMDISQUE_OUTPUT"]}})
        client.execute()
    html, _ = HTMLExporter().from_notebook_node(notebook)
    page = os.path.join(os.environ["SIMDISQUE_OUTPUT"], "load-curves.html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(html)
    errors = [o for cell in notebook.cells if cell.cell_type == "code"
              for o in cell.get("outputs", []) if o.get("output_type") == "error"]
    assert not errors
