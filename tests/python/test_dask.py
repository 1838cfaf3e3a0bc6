"""Sweeps on a Dask cluster: a LocalCluster of worker processes on 127.0.0.1."""

import os
import signal
import socket
import subprocess
import sys

import pandas as pd
import pytest

distributed = pytest.importorskip("distributed")

import simdisque
from simdisque import _sweep

# Every server of the cluster on the local address: the scheduler, the workers and the
# nannies, and the HTTP servers that the scheduler and each worker start even without a
# dashboard, which would otherwise listen on every interface.
LOCAL_ONLY = dict(host="127.0.0.1", dashboard_address="127.0.0.1:0",
                  worker_dashboard_address="127.0.0.1:0")

DISK = simdisque.Disk.preset("hp97560")
POINTS = dict(rates=[10, 25, 40], replications=4, count=3000, seed=2,
              policies="fcfs,sstf,look,satf,asatf")


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, silence_logs=40, **LOCAL_ONLY
    )
    with cluster, distributed.Client(cluster) as c:
        yield c


@pytest.fixture(scope="module")
def local():
    return simdisque.sweep(DISK, **POINTS)


def test_the_cluster_listens_on_the_local_address_only(client):
    import psutil

    me = psutil.Process()
    listening = {c.laddr for p in [me, *me.children(recursive=True)]
                 for c in p.connections(kind="inet") if c.status == psutil.CONN_LISTEN}
    assert listening
    assert {address.ip for address in listening} == {"127.0.0.1"}


def test_the_distributed_sweep_equals_the_local_one(client, local):
    got = simdisque.sweep(DISK, client=client, **POINTS)
    pd.testing.assert_frame_equal(got, local, check_exact=True)


def test_a_worker_killed_in_the_middle_does_not_change_the_result(client, local):
    options = _sweep.sweep_options(DISK, POINTS["rates"], policies=POINTS["policies"],
                                   replications=POINTS["replications"], count=POINTS["count"],
                                   seed=POINTS["seed"], warmup=0, out=None,
                                   workload_options={})
    # A fresh key for every point, so that none is already held from the test before.
    options["--count"] = "3001"
    expected = simdisque.sweep(DISK, **{**POINTS, "count": 3001})
    pids = client.run(os.getpid)
    killed = []

    def told(done, total):
        # After the first point, end a worker that still holds points of its own.
        if done == 1 and not killed:
            busy = [w for w, tasks in client.processing().items() if tasks]
            victim = busy[0] if busy else next(iter(pids))
            os.kill(pids[victim], signal.SIGKILL)
            killed.append(victim)

    result = _sweep._distributed(options, client, told)
    assert killed
    pd.testing.assert_frame_equal(pd.DataFrame(result.columns()), expected, check_exact=True)


def silent_listener():
    """A port that takes connections and never says a word."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    return s


def closed_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


@pytest.mark.parametrize("kind", ["nothing listens there", "a listener that never answers"])
def test_a_scheduler_that_does_not_answer_fails_clearly(tmp_path, kind):
    listener = silent_listener() if kind != "nothing listens there" else None
    port = listener.getsockname()[1] if listener else closed_port()
    address = f"tcp://127.0.0.1:{port}"
    try:
        done = subprocess.run(
            [sys.executable, "-m", "simdisque", "sweep", "--rates", "10", "--replications",
             "2", "--count", "100", "--out", str(tmp_path / "x"), "--scheduler", address,
             "--timeout", "2"],
            capture_output=True, text=True, timeout=60,
        )
    finally:
        if listener:
            listener.close()
    assert done.returncode == 1
    assert done.stdout == ""
    assert done.stderr.startswith(
        f"python3 -m simdisque: --scheduler {address}: no Dask scheduler answered within 2 s")
    assert not list(tmp_path.iterdir())


def test_a_tls_scheduler_takes_the_sweep_with_its_certificates_and_refuses_it_without(tmp_path):
    from distributed.security import Security

    security = Security.temporary()
    files = {}
    for option, pem in (("--tls-ca-file", security.tls_ca_file),
                        ("--tls-cert", security.tls_client_cert),
                        ("--tls-key", security.tls_client_key)):
        files[option] = tmp_path / option.strip("-")
        files[option].write_text(pem)
    sweep = ["sweep", "--rates", "10,20", "--replications", "2", "--count", "500",
             "--policies", "fcfs,satf"]
    with distributed.LocalCluster(n_workers=1, threads_per_worker=1, processes=True,
                                  protocol="tls://", security=security, silence_logs=40,
                                  **LOCAL_ONLY) as cluster:
        address = cluster.scheduler_address
        assert address.startswith("tls://127.0.0.1:")
        tls = [a for option, path in files.items() for a in (option, str(path))]
        done = subprocess.run(
            [sys.executable, "-m", "simdisque", *sweep, "--out", str(tmp_path / "tls"),
             "--scheduler", address, *tls], capture_output=True, text=True, timeout=120)
        assert done.returncode == 0, done.stderr
        refused = subprocess.run(
            [sys.executable, "-m", "simdisque", *sweep, "--out", str(tmp_path / "plain"),
             "--scheduler", address.replace("tls://", "tcp://"), "--timeout", "2"],
            capture_output=True, text=True, timeout=60)
    assert refused.returncode == 1
    assert "no Dask scheduler answered" in refused.stderr
    subprocess.run([sys.executable, "-m", "simdisque", *sweep, "--out", str(tmp_path / "here")],
                   check=True, capture_output=True, timeout=120)
    assert (tmp_path / "tls.csv").read_bytes() == (tmp_path / "here.csv").read_bytes()


def sweep_command(tmp_path, *cluster, timeout=60, env=None):
    """python3 -m simdisque sweep of a few points with these cluster options."""
    return subprocess.run(
        [sys.executable, "-m", "simdisque", "sweep", "--rates", "10", "--replications", "2",
         "--count", "100", "--out", str(tmp_path / "x"), *cluster],
        capture_output=True, text=True, timeout=timeout, env=env)


def assert_one_line(done, status, *parts):
    """Refused or failed with one line on standard error, without a traceback, and nothing
    written."""
    assert (done.returncode, done.stdout) == (status, ""), done.stderr
    assert done.stderr.startswith("python3 -m simdisque: ") and done.stderr.count("\n") == 1, \
        done.stderr
    for part in parts:
        assert part in done.stderr
    assert "Traceback" not in done.stderr


@pytest.mark.parametrize("seconds", ["nan", "inf", "-1", "0", "1e308", "1_0", "x"])
def test_a_timeout_that_is_no_positive_bounded_number_is_refused(tmp_path, seconds):
    done = sweep_command(tmp_path, "--scheduler", f"tcp://127.0.0.1:{closed_port()}",
                         "--timeout", seconds)
    assert_one_line(done, 2, f'--timeout "{seconds}": a number of seconds more than 0 and '
                             "at most 3600")
    assert not list(tmp_path.iterdir())


CLUSTER_OPTIONS_REFUSED = {
    "an empty scheduler": (["--scheduler", ""], '--scheduler "": an address'),
    "a scheduler without a port": (["--scheduler", "tcp://127.0.0.1"],
                                   '--scheduler "tcp://127.0.0.1": an address'),
    "a port that is no number": (["--scheduler", "tcp://127.0.0.1:x"], "an address such as"),
    "a port past 65535": (["--scheduler", "tcp://127.0.0.1:99999"], "a port of 1 to 65535"),
    "a scheme of no scheduler's": (["--scheduler", "ucx://127.0.0.1:8786"], "an address such"),
    "a certificate without a scheduler": (["--tls-cert", "c.pem"], "--tls-cert: only with "
                                                                    "--scheduler"),
    "a timeout without a scheduler": (["--timeout", "3"], "--timeout: only with --scheduler"),
}


@pytest.mark.parametrize("options, message", CLUSTER_OPTIONS_REFUSED.values(),
                         ids=CLUSTER_OPTIONS_REFUSED.keys())
def test_cluster_options_that_do_nothing_or_cannot_work_are_refused(tmp_path, options, message):
    assert_one_line(sweep_command(tmp_path, *options), 2, message)
    assert not list(tmp_path.iterdir())


def test_tls_without_what_it_needs_names_what_is_missing(tmp_path):
    from distributed.security import Security

    security = Security.temporary()
    (tmp_path / "ca.pem").write_text(security.tls_ca_file)
    (tmp_path / "client.pem").write_text(security.tls_client_cert)
    (tmp_path / "client.key").write_text(security.tls_client_key)
    # Dask's own TLS configuration, which would stand in for the options, left out.
    env = {k: v for k, v in os.environ.items() if not k.startswith("DASK_")}
    env["DASK_CONFIG"] = str(tmp_path / "no-config")
    address = f"tls://127.0.0.1:{closed_port()}"
    cases = [
        ([], ["--tls-ca-file (the certificate authority", "--tls-cert (this client's"]),
        (["--tls-ca-file", str(tmp_path / "ca.pem")], ["TLS needs --tls-cert"]),
        (["--tls-ca-file", "/nonexistent", "--tls-cert", str(tmp_path / "client.pem"),
          "--tls-key", str(tmp_path / "client.key")],
         ['--tls-ca-file "/nonexistent": cannot be read (No such file or directory)']),
        (["--tls-ca-file", str(tmp_path / "client.key"), "--tls-cert",
          str(tmp_path / "client.key")], ["the files are not a certificate authority"]),
    ]
    for tls, parts in cases:
        done = sweep_command(tmp_path, "--scheduler", address, *tls, env=env)
        assert_one_line(done, 2, *parts)
    assert not list(tmp_path.glob("x*"))


CLUSTER = '''
import sys, time, distributed
if __name__ == "__main__":
    cluster = distributed.LocalCluster(
        n_workers=1, threads_per_worker=1, processes=sys.argv[1] == "processes",
        protocol="tcp://", silence_logs=50, host="127.0.0.1",
        dashboard_address="127.0.0.1:0", worker_dashboard_address="127.0.0.1:0")
    print(cluster.scheduler_address, flush=True)
    time.sleep(300)
'''


@pytest.fixture
def cluster_process(tmp_path):
    """A cluster in a process of its own, to be killed or left without the module: its
    address and the process."""
    started = []

    def start(kind, env=None):
        script = tmp_path / "cluster.py"
        script.write_text(CLUSTER)
        process = subprocess.Popen([sys.executable, str(script), kind], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True, env=env,
                                   cwd=tmp_path)
        started.append(process)
        address = process.stdout.readline().strip()
        assert address.startswith("tcp://127.0.0.1:")
        return address, process

    yield start
    for process in started:
        process.kill()
        process.wait(timeout=30)


def test_a_scheduler_killed_during_a_sweep_ends_it_in_one_line(tmp_path, cluster_process):
    address, cluster = cluster_process("threads")
    out = tmp_path / "out"
    sweep = subprocess.Popen(
        [sys.executable, "-m", "simdisque", "sweep", "--rates", "10,20", "--replications",
         "200", "--count", "20000", "--out", str(out), "--scheduler", address],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        # Long enough for the client to connect and the points to be under way; the
        # sweep would take tens of seconds.
        assert sweep.wait(timeout=2) is None
    except subprocess.TimeoutExpired:
        pass
    cluster.kill()
    stdout, stderr = sweep.communicate(timeout=60)
    done = subprocess.CompletedProcess(sweep.args, sweep.returncode, stdout, stderr)
    assert_one_line(done, 1, f"--scheduler {address}: the Dask scheduler went away during the "
                             "sweep (", "nothing was written")
    assert not list(tmp_path.glob("out*"))


def test_workers_without_the_module_end_the_sweep_saying_where_the_docs_tell_of_it(
        tmp_path, cluster_process):
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    address, _ = cluster_process("processes", env=env)
    done = sweep_command(tmp_path, "--scheduler", address)
    assert_one_line(done, 1, "the Dask workers cannot import simdisque",
                    'docs/PYTHON.md, "How the module reaches every worker"')
    assert not list(tmp_path.glob("x*"))
