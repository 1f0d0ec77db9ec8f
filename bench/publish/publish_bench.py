#!/usr/bin/python3
"""Publishing a site of 2000 small files: `twk publish` side by side with lftp.

    publish_bench.py TWK [--files N] [--changed M] [--rounds R] [--repeats K]

Both clients send the same html tree to a pyftpdlib server on 127.0.0.1, each into a root
folder of its own: a first upload, an upload with nothing changed, and an upload after M
files changed. lftp runs `mirror -R --only-newer` over one connection. For each step the
script prints the wall time (the median of R rounds, of R x K runs for the upload with
nothing changed; every round starts from an empty server, and the two clients take turns
at every step, so that both meet the same load on the machine), the STOR commands the
server received and the FTP commands per file of the site, and then the ratio of the two
medians.
"""

import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))
from ftp_peer import FtpServerProcess  # noqa: E402

# Where the files of the site go, in shares of the total, like a generated site: a few
# entry pages, both variants of every page, and the user's images in folders.
LAYOUT = [("", 0.005), ("_twg", 0.3), ("_twt", 0.3), ("userfiles", 0.095),
          ("userfiles/gallery1", 0.15), ("userfiles/gallery1/thumbs", 0.15)]


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("twk")
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--changed", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--repeats", type=int, default=5)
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


def write_settings(twk, site, server, root):
    text = ("ftpc.server=%s\r\nftpc.user=%s\r\nftpc.root=%s\r\n"
            % (server.address, server.user, root)).encode()
    subprocess.run([twk, "scramble", "-", str(site / "kvb.cfg")], input=text, check=True)


class TwkClient:
    name = "twk publish"

    def __init__(self, twk, site, server, work):
        self.command = [twk, "publish", "--yes", str(site)]
        self.environment = dict(os.environ, TWK_FTP_PASSWORD=server.password,
                                XDG_CONFIG_HOME=str(work / "config"))
        write_settings(twk, site, server, "twk")

    def run(self):
        subprocess.run(self.command, env=self.environment, check=True, stdout=subprocess.DEVNULL)


class LftpClient:
    name = "lftp mirror -R --only-newer"

    def __init__(self, html, server, work):
        # The credentials go in a script file of our own, not on the command line.
        self.script = work / "lftp.script"
        self.script.write_text(
            "set ftp:ssl-allow no\nset net:max-retries 1\nset cmd:interactive no\n"
            "open -u %s,%s ftp://%s\nmirror -R --only-newer %s /lftp\nquit\n"
            % (server.user, server.password, server.address, html))
        self.script.chmod(0o600)

    def run(self):
        subprocess.run(["lftp", "-f", str(self.script)], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


def measure(client, server):
    before = len(server.commands())
    started = time.perf_counter()
    client.run()
    elapsed = time.perf_counter() - started
    commands = server.commands()[before:]
    stores = sum(line.startswith("STOR ") for line in commands)
    return elapsed, stores, len(commands)


def prepare(options, work, server):
    """Both clients with a fresh site and an empty remote root: {name: (client, files)}."""
    prepared = {}
    for name in ("twk", "lftp"):
        site = work / ("site-" + name)
        subprocess.run(["rm", "-rf", str(site), str(work / "root" / name)], check=True)
        (work / "root" / name).mkdir()
        files = build_site(site / "html", options.files)
        if name == "twk":
            client = TwkClient(options.twk, site, server, work)
        else:
            client = LftpClient(site / "html", server, work)
        prepared[name] = (client, files)
    return prepared


def run_round(options, work, server, samples):
    """The three steps once, the clients taking turns in each; the nothing-changed step is
    measured options.repeats times. Adds (seconds, stores, commands) to samples[name][step]."""
    prepared = prepare(options, work, server)

    def step(index):
        for name, (client, _) in prepared.items():
            samples[name][index].append(measure(client, server))

    step(0)
    for _ in range(options.repeats):
        step(1)
    for _, files in prepared.values():
        change_files(files, options.changed)
    step(2)


def median_of(measured):
    """The median time, with the STOR and command counts of the first measurement."""
    return (statistics.median(m[0] for m in measured),) + measured[0][1:]


def main():
    options = parse_arguments()
    steps = ["first upload", "nothing changed", "%d changed" % options.changed]
    with tempfile.TemporaryDirectory(prefix="twk-bench-") as name:
        work = pathlib.Path(name)
        (work / "root").mkdir()
        # A password without blanks or semicolons, which lftp's script syntax would split.
        with FtpServerProcess(work / "root", password="bench-pw-2000") as server:
            samples = {name: [[], [], []] for name in ("twk", "lftp")}
            for _ in range(options.rounds):
                run_round(options, work, server, samples)
            results = {name: [median_of(m) for m in steps_measured]
                       for name, steps_measured in samples.items()}

    print("%d files, median of %d rounds (nothing changed: of %d runs)"
          % (options.files, options.rounds, options.rounds * options.repeats))
    print("%-18s %-30s %9s %6s %14s" % ("step", "client", "seconds", "STOR", "commands/file"))
    for index, step in enumerate(steps):
        for client_name, label in (("twk", TwkClient.name), ("lftp", LftpClient.name)):
            seconds, stores, commands = results[client_name][index]
            print("%-18s %-30s %9.3f %6d %14.2f"
                  % (step, label, seconds, stores, commands / options.files))
        ratio = results["twk"][index][0] / results["lftp"][index][0]
        print("%-18s %-30s %8.2fx" % ("", "twk / lftp time", ratio))
    return 0


if __name__ == "__main__":
    sys.exit(main())
