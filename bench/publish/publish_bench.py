#!/usr/bin/python3
"""Publishing a site of 2000 small files over a slow link: `twk publish` side by side with lftp.

    publish_bench.py TWK [--files N] [--changed M] [--rounds R] [--repeats K]
                         [--kinds ftp,sftp] [--delay-ms D]

The link has a round trip of D ms (40 by default), made without the kernel's help: for FTP the
test server waits D ms before each reply and before it takes each data connection; for SFTP a
relay in front of OpenSSH's sshd holds every chunk D/2 ms in each direction. For each kind,
three clients send the same html tree into root folders of their own: `twk publish` with 4
connections, `lftp mirror -R --only-newer` (one connection) and the same with --parallel=4.
Three steps: a first upload, an upload with nothing changed, and an upload after M files
changed. Every round starts from an empty server, and the clients take turns at every step,
so all meet the same load on the machine. The script prints the median wall time of each
step (of R rounds, of R x K runs for the upload with nothing changed), the ratios of twk's
time to lftp's, and whether they meet the goals: first upload and M changed at most 0.35 x
lftp and 1.0 x lftp --parallel=4, nothing changed at most 0.8 x lftp.
"""

import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tests" / "e2e"))
from delay_relay import DelayRelay  # noqa: E402
from ftp_peer import FtpServerProcess  # noqa: E402
from sftp_peer import SftpServerProcess  # noqa: E402

# A password without blanks, commas or semicolons, which lftp's script syntax would split.
PASSWORD = "bench-pw-2000"
CONNECTIONS = 4

# Where the files of the site go, in shares of the total, like a generated site: a few
# entry pages, both variants of every page, and the user's images in folders.
LAYOUT = [("", 0.005), ("_twg", 0.3), ("_twt", 0.3), ("userfiles", 0.095),
          ("userfiles/gallery1", 0.15), ("userfiles/gallery1/thumbs", 0.15)]

# (step, the lftp client it is held against, the largest ratio allowed)
GOALS = {0: (("lftp", 0.35), ("lftp4", 1.0)), 1: (("lftp", 0.8),), 2: (("lftp", 0.35),
                                                                     ("lftp4", 1.0))}


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("twk")
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--changed", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--kinds", default="ftp,sftp")
    parser.add_argument("--delay-ms", type=int, default=40)
    return parser.parse_args()


def build_site(html, count):
    """count small files in the layout above; returns their paths."""
    files = []
    for folder, share in LAYOUT:
        (html / folder).mkdir(parents=True, exist_ok=True)
        for i in range(max(1, round(count * share))):
            if len(files) == count:
                break
            if folder.startswith("userfiles"):
                path = html / folder / ("img%04d.jpg" % i)
                path.write_bytes(b"\xff\xd8" + os.urandom(600) + b"\xff\xd9")
            else:
                path = html / folder / ("m%04d_1.htm" % i)
                path.write_bytes(b"<html>\r\n<p>page %d</p>\r\n</html>\r\n" % i * 8)
            files.append(path)
    past = time.time() - 3600
    for path in files:
        os.utime(path, (past, past))
    return files


def change_files(files, count):
    """Gives count files, spread over the site, new content and the current time."""
    step = max(1, len(files) // count)
    for path in files[::step][:count]:
        path.write_bytes(path.read_bytes() + b"<!-- changed -->\r\n")


class Link:
    """A server of one kind behind the slow link: address, user, where a root lands."""

    def __init__(self, kind, work, delay_ms):
        self.kind = kind
        self.work = work
        self.delay_ms = delay_ms
        self.fingerprint = None

    def __enter__(self):
        if self.kind == "ftp":
            self.served = self.work / "ftp-root"
            self.served.mkdir()
            self._server = FtpServerProcess(self.served, password=PASSWORD,
                                            options=["--delay-ms", str(self.delay_ms)])
            self._server.__enter__()
            self.address = self._server.address
        else:
            self._server = SftpServerProcess(self.work / "sftp", PASSWORD)
            self._server.__enter__()
            self.served = self._server.home
            self.fingerprint = self._server.host_fingerprint()
            self._relay = DelayRelay(self._server.port, self.delay_ms / 2).__enter__()
            self.address = self._relay.address
        self.user = self._server.user
        return self

    def __exit__(self, *exc):
        if self.kind == "sftp":
            self._relay.__exit__(*exc)
        self._server.__exit__(*exc)


class TwkClient:
    label = "twk publish (%d connections)" % CONNECTIONS

    def __init__(self, twk, site, link, root):
        home = site.parent / ("home-" + root)
        (home / ".ssh").mkdir(parents=True, exist_ok=True)
        self.command = [twk, "publish", "--yes", str(site)]
        if link.fingerprint:
            self.command[2:2] = ["--trust", link.fingerprint]
        # A home of its own: no SSH key or agent of the user's is tried, nothing of theirs is
        # trusted or written.
        self.environment = dict(os.environ, TWK_FTP_PASSWORD=PASSWORD, HOME=str(home),
                                XDG_CONFIG_HOME=str(home / "config"))
        self.environment.pop("SSH_AUTH_SOCK", None)
        text = ("ftpc.server=%s\r\nftpc.user=%s\r\nftpc.root=%s\r\nftpc.protocol=%s\r\n"
                "ftpc.connections=%d\r\n"
                % (link.address, link.user, root, link.kind, CONNECTIONS)).encode()
        subprocess.run([twk, "scramble", "-", str(site / "kvb.cfg")], input=text, check=True)

    def run(self):
        subprocess.run(self.command, env=self.environment, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class LftpClient:
    def __init__(self, html, link, root, parallel):
        self.label = "lftp mirror -R --only-newer" + (" --parallel=%d" % parallel
                                                      if parallel > 1 else "")
        # The credentials go in a script file of our own, not on the command line.
        self.script = html.parent / ("lftp-%s.script" % root)
        ssh = ("ssh -a -x -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null "
               "-o PubkeyAuthentication=no -o PreferredAuthentications=password")
        self.script.write_text(
            "set ftp:ssl-allow no\nset net:max-retries 1\nset cmd:interactive no\n"
            "set sftp:connect-program \"%s\"\n"
            "open -u %s,%s %s://%s\nmirror -R --only-newer --parallel=%d %s %s\nquit\n"
            % (ssh, link.user, PASSWORD, link.kind, link.address, parallel, html, root))
        self.script.chmod(0o600)

    def run(self):
        subprocess.run(["lftp", "-f", str(self.script)], check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def prepare(options, link):
    """Every client with a fresh site and an empty remote root: {name: (client, files)}."""
    prepared = {}
    for name in ("twk", "lftp", "lftp4"):
        site = link.work / ("site-" + name)
        subprocess.run(["rm", "-rf", str(site), str(link.served / name)], check=True)
        files = build_site(site / "html", options.files)
        if name == "twk":
            client = TwkClient(options.twk, site, link, name)
        else:
            client = LftpClient(site / "html", link, name, CONNECTIONS if name == "lftp4" else 1)
        prepared[name] = (client, files)
    return prepared


def timed(client):
    started = time.perf_counter()
    client.run()
    return time.perf_counter() - started


def run_round(options, link, samples):
    """The three steps once, the clients taking turns in each; the nothing-changed step is
    measured options.repeats times. Adds seconds to samples[name][step]; returns the clients'
    labels."""
    prepared = prepare(options, link)

    def step(index):
        for name, (client, _) in prepared.items():
            samples[name][index].append(timed(client))

    step(0)
    for _ in range(options.repeats):
        step(1)
    for _, files in prepared.values():
        change_files(files, options.changed)
    step(2)
    return {name: client.label for name, (client, _) in prepared.items()}


def measure_kind(options, kind, work):
    samples = {name: [[], [], []] for name in ("twk", "lftp", "lftp4")}
    with Link(kind, work, options.delay_ms) as link:
        for _ in range(options.rounds):
            labels = run_round(options, link, samples)
    return {name: [statistics.median(m) for m in steps] for name, steps in samples.items()}, labels


def print_table(options, kind, medians, labels):
    steps = ["first upload", "nothing changed", "%d changed" % options.changed]
    print("\n%s, %d ms round trip, %d files, median of %d rounds (nothing changed: of %d runs)"
          % (kind.upper(), options.delay_ms, options.files, options.rounds,
             options.rounds * options.repeats))
    print("%-16s %-44s %9s" % ("step", "client", "seconds"))
    met = True
    for index, step in enumerate(steps):
        for name in ("twk", "lftp", "lftp4"):
            print("%-16s %-44s %9.2f" % (step, labels[name], medians[name][index]))
        for against, goal in GOALS[index]:
            ratio = medians["twk"][index] / medians[against][index]
            met = met and ratio <= goal
            print("%-16s %-44s %8.2fx (goal <= %.2fx: %s)"
                  % ("", "twk / " + labels[against][5:], ratio, goal,
                     "met" if ratio <= goal else "MISSED"))
    return met


def main():
    options = parse_arguments()
    met = True
    for kind in options.kinds.split(","):
        with tempfile.TemporaryDirectory(prefix="twk-bench-") as name:
            medians, labels = measure_kind(options, kind, pathlib.Path(name))
        met = print_table(options, kind, medians, labels) and met
        sys.stdout.flush()
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
