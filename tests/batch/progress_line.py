"""The progress line of simdisque-batch and simdisque-lab: shown on a terminal (a pseudo-terminal here), each
rewrite a carriage return, the line and an erase to its end, and erased at the end;
nothing new on standard error when it is not a terminal. The line's delay is set to 0 so
that even a short run shows it: what it says then does not hang on the machine's speed."""
import os
import pty
import re
import subprocess
import sys
import tempfile

BATCH = sys.argv[1]
LAB = sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(args, terminal, delay="0", program=BATCH):
    """Runs the batch runner with standard error on a pseudo-terminal or a pipe: exit
    status, standard output, standard error."""
    env = dict(os.environ, SIMDISQUE_PROGRESS_AFTER_MS=delay)
    if not terminal:
        p = subprocess.run([program] + args, capture_output=True, env=env, timeout=120)
        return p.returncode, p.stdout, p.stderr
    leader, follower = pty.openpty()
    with tempfile.TemporaryFile() as out:
        p = subprocess.Popen([program] + args, stdout=out, stderr=follower, env=env)
        os.close(follower)
        err = b""
        while True:
            try:
                chunk = os.read(leader, 65536)
            except OSError:  # the last writer closed the terminal
                break
            if not chunk:
                break
            err += chunk
        os.close(leader)
        status = p.wait(timeout=120)
        out.seek(0)
        return status, out.read(), err


with tempfile.TemporaryDirectory() as work:
    requests = os.path.join(work, "requests.txt")
    with open(requests, "w") as f:
        for i in range(2000):
            f.write(f"{i * 7 % 3000}.{i % 10} {1 + i * 37 % 200} {i % 16}\n")
    cases = [
        ("a file on the wide clock", [requests, "--clock", "wide", "--policies", "all"]),
        ("the faithful defaults", ["--defaults"]),
        ("a chased track off the disk, with its paths",
         [os.path.join(work, "off.txt"), "--clock", "wide", "--max-ms", "36000",
          "--chart", os.path.join(work, "c.svg"), "--trace", os.path.join(work, "t.txt")]),
    ]
    with open(os.path.join(work, "off.txt"), "w") as f:
        f.write("0 250 2\n")
    line = re.compile(rb"\rsimdisque-batch: [^\r\x1b]*, \d+\.\d s\x1b\[K")
    for name, args in cases:
        status, out, err = run(args, terminal=True)
        plain_status, plain_out, plain_err = run(args, terminal=False)
        check(status == 0 and plain_status == 0, f"{name}: exit {status}, {plain_status}")
        # The standard output is the same either way, and a pipe sees nothing new.
        check(out == plain_out, f"{name}: the output changed on a terminal")
        check(plain_err == b"", f"{name}: {plain_err[:200]!r} on a pipe")
        # On the terminal: nothing but rewrites of the line, then the line erased.
        check(err.endswith(b"\r\x1b[K"), f"{name}: the line is not erased: {err[-80:]!r}")
        body = err[: -len(b"\r\x1b[K")] if err.endswith(b"\r\x1b[K") else err
        check(body != b"" and line.sub(b"", body) == b"",
              f"{name}: not only progress lines: {body[:300]!r}")
        check(b"simdisque-batch: reading the requests, " in body or args[0] == "--defaults",
              f"{name}: no reading shown: {body[:300]!r}")
        check(b"simdisque-batch: 0 % of the simulated time, " in body,
              f"{name}: no share of the run shown: {body[:300]!r}")
    # With the usual delay a run this short shows nothing, even on a terminal.
    status, out, err = run(["--defaults"], terminal=True, delay="500")
    check(status == 0 and err == b"", f"a short run with the usual delay: {err[:200]!r}")
    # A fault is told on a clean line.
    status, out, err = run([os.path.join(work, "missing.txt")], terminal=True)
    check(status == 2, f"a missing file: exit {status}")
    missing = os.path.join(work, "missing.txt").encode()
    check(err.endswith(b"\r\x1b[Ksimdisque-batch: " + missing + b": cannot be read\r\n"),
          f"a missing file: {err[-200:]!r}")

    # simdisque-lab's run, its share counted in requests served.
    args = ["run", "--count", "3000", "--policies", "fifo,sstf"]
    status, out, err = run(args, terminal=True, program=LAB)
    plain_status, plain_out, plain_err = run(args, terminal=False, program=LAB)
    check(status == 0 and plain_status == 0 and out == plain_out and plain_err == b"",
          f"simdisque-lab: exit {status}, {plain_status}, {plain_err[:200]!r}")
    lab_line = re.compile(rb"\rsimdisque-lab: [^\r\x1b]*, \d+\.\d s\x1b\[K")
    check(err.endswith(b"\r\x1b[K") and lab_line.sub(b"", err[:-4]) == b"",
          f"simdisque-lab: {err[-300:]!r}")
    for said in [b"generating the requests", b"0 % of the requests served"]:
        check(b"simdisque-lab: " + said + b", " in err, f"simdisque-lab: no {said!r}: {err!r}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
