#!/usr/bin/python3
"""End-to-end checks of `twk publish` over FTPS and SFTP against real servers on 127.0.0.1.

    secure_publish_test.py TWK

FTPS: pyftpdlib's TLS handler with a certificate this test makes with openssl. SFTP: OpenSSH's
sshd with a host key this test makes (see sftp_peer.py). For each kind: an unknown server is
refused until its fingerprint is trusted; a first full sync; a second that sends nothing; one
changed and one deleted file, listed first by a dry run that matches the real run; a wrong
password; the server killed in the middle of a large file, and the next run sending it whole;
a server whose certificate or host key changed is refused, with no offer.
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from ftp_peer import FtpServerProcess  # noqa: E402
from publish_checks import (SITE_FILES, Checks, raw_tree, tree, write,  # noqa: E402
                            write_settings)
from sftp_peer import SftpServerProcess  # noqa: E402

TWK = sys.argv[1]
PASSWORD = "pw 7%;x"
BIG = "userfiles/big.bin"
checks = Checks()
check = checks.check


class Site:
    """A site folder with its html files and settings, and a private home for the client."""

    def __init__(self, work, kind, server, root):
        self.work = work
        self.folder = work / ("site-" + kind)
        self.html = self.folder / "html"
        self.home = work / ("client-" + kind)
        self.config = self.home / "config"
        (self.home / ".ssh").mkdir(parents=True, exist_ok=True)
        for name, data in SITE_FILES.items():
            write(self.html / name, data)
        write_settings(TWK, self.folder, [("ftpc", "server", server.address),
                                     ("ftpc", "user", server.user), ("ftpc", "root", root),
                                     ("ftpc", "protocol", kind)])

    def publish(self, *options, password=PASSWORD, wait=True):
        environment = dict(os.environ, XDG_CONFIG_HOME=str(self.config), HOME=str(self.home))
        environment.pop("SSH_AUTH_SOCK", None)
        environment.pop("TWK_FTP_PASSWORD", None)
        if password is not None:
            environment["TWK_FTP_PASSWORD"] = password
        command = [TWK, "publish", *options, str(self.folder)]
        if not wait:
            return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, env=environment)
        return subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True,
                              env=environment, timeout=120)


def out(result):
    return result.stdout.decode(errors="replace")


def err(result):
    return result.stderr.decode(errors="replace")


def sent(result):
    return sorted(line.split()[2] for line in out(result).splitlines()
                  if line.startswith("sending file "))


def expect_mirror(site, remote, label, ascii_as_lf):
    local = tree(site.html) if ascii_as_lf else raw_tree(site.html)
    published = tree(remote) if ascii_as_lf else raw_tree(remote)
    published.pop("_kvb.ini", None)
    check(published == local, label + ": the remote tree equals html/ (%s)"
          % sorted(set(published) ^ set(local)))


def check_kind(label, site, remote, fingerprint, restart, kill, change_identity, ascii_as_lf):
    # An unknown server: refused without a terminal, named by its fingerprint; then trusted.
    refused = site.publish()
    check(refused.returncode == 1, label + ": an unknown server is refused")
    check(fingerprint in err(refused), label + ": the refusal shows the fingerprint %s: %s"
          % (fingerprint, err(refused)))
    check(not (remote / "_twg").exists(), label + ": nothing was sent to an unknown server")
    wrong = site.publish("--trust", "SHA256:not-this-one")
    check(wrong.returncode == 1, label + ": --trust with another fingerprint is refused")

    first = site.publish("--trust", fingerprint)
    check(first.returncode == 0, label + ": first sync: exit 0: " + err(first))
    check(len(sent(first)) == len(SITE_FILES), label + ": first sync sends every file")
    # Sent over several connections at once, the counter still sums every file exactly.
    total = sum(len(data) for data in SITE_FILES.values())
    check("Bytes sent: %d'%03d" % divmod(total, 1000) in out(first).splitlines(),
          label + ": the sent bytes are counted exactly: " + out(first)[-200:])
    expect_mirror(site, remote, label + " first sync", ascii_as_lf)

    second = site.publish()
    check(second.returncode == 0 and sent(second) == [],
          label + ": a second run, trusted now, sends nothing: " + err(second))

    write_now = site.html / "_twt" / "f10000.htm"
    write_now.write_bytes(b"<html>\r\nchanged\r\n</html>\r\n")
    (site.html / "_twg" / "gen.css").unlink()
    dry = site.publish("--dry-run")
    planned = out(dry).splitlines()
    check(dry.returncode == 0, label + ": dry run: exit 0: " + err(dry))
    # The server's size of the removed file: FTP's ASCII type stored its line end as LF.
    check([line for line in planned if not line.startswith("skip ")] ==
          ["delete _twg/gen.css %d" % (19 if ascii_as_lf else 20),
           "send (newer) _twt/f10000.htm 26", planned[-1]] and
          planned[-1].startswith("Total: send 1 file, 26 bytes; skip 6 files"),
          label + ": the dry run lists one send and one delete: %s" % planned)
    check((remote / "_twg" / "gen.css").exists(), label + ": the dry run changed nothing")
    third = site.publish()
    check(sent(third) == ["f10000.htm"] and not (remote / "_twg" / "gen.css").exists(),
          label + ": the real run does what the dry run listed: " + out(third))
    expect_mirror(site, remote, label + " after a change", ascii_as_lf)

    refused_login = site.publish(password="not it")
    check(refused_login.returncode == 1 and "refused the log-in" in err(refused_login),
          label + ": a wrong password is refused plainly: " + err(refused_login))
    check("not it" not in out(refused_login) + err(refused_login), label + ": password hidden")

    # The server goes down while a large file is on its way; the next run sends it whole.
    write(site.html / BIG, os.urandom(40 << 20))
    time.sleep(1.1)
    running = site.publish(wait=False)
    deadline = time.time() + 60
    while time.time() < deadline and not (remote / BIG).exists():
        time.sleep(0.002)
    kill()
    running.wait(timeout=120)
    partial = (remote / BIG).stat().st_size if (remote / BIG).exists() else -1
    check(0 <= partial < (40 << 20), label + ": the file arrived in part (%d)" % partial)
    restart()
    again = site.publish()
    check(again.returncode == 0 and "big.bin" in sent(again),
          label + ": the next run sends the partial file again: " + out(again) + err(again))
    check((remote / BIG).read_bytes() == (site.html / BIG).read_bytes(),
          label + ": the large file is whole")
    (site.html / BIG).unlink()
    site.publish()

    change_identity()
    changed = site.publish("--trust", "anything")
    check(changed.returncode == 1 and "CHANGED" in err(changed) and "Trust" not in err(changed),
          label + ": a changed identity is refused without an offer: " + err(changed))


def make_certificate(work, name):
    cert, key = work / (name + ".pem"), work / (name + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=" + name, "-keyout", str(key), "-out", str(cert)],
                   check=True, capture_output=True)
    shown = subprocess.run(["openssl", "x509", "-noout", "-fingerprint", "-sha256", "-in",
                            str(cert)], capture_output=True, check=True).stdout.decode()
    return cert, key, shown.strip().split("=", 1)[1]


def check_ftps(work):
    (work / "ftps-root").mkdir()
    cert, key, fingerprint = make_certificate(work, "tarnwick-test")
    tls = ["--tls-cert", str(cert), "--tls-key", str(key)]
    with FtpServerProcess(work / "ftps-root", password=PASSWORD, options=tls) as server:
        site = Site(work, "ftps", server, "")

        def change_identity():
            other, other_key, _ = make_certificate(work, "someone-else")
            server.stop()
            server.start(["--tls-cert", str(other), "--tls-key", str(other_key)])

        check_kind("FTPS", site, server.root, fingerprint, lambda: server.start(tls), server.kill,
                   change_identity, ascii_as_lf=True)

    # A server that offers no TLS is never used in clear.
    (work / "plain-root").mkdir()
    with FtpServerProcess(work / "plain-root", password=PASSWORD) as plain:
        site = Site(work, "ftps", plain, "")
        result = site.publish()
        check(result.returncode == 1 and "does not offer TLS" in err(result),
              "FTPS: a server without TLS is refused: " + err(result))
        check(not any(line == "PASS" for line in plain.commands()),
              "FTPS: no password went to a server without TLS")


def check_sftp(work):
    server = SftpServerProcess(work / "sftp", PASSWORD)
    with server:
        site = Site(work, "sftp", server, "www")
        (server.home / "www").mkdir()
        remote = server.home / "www"
        fingerprint = server.host_fingerprint()

        def change_identity():
            server.kill()
            server.new_host_key()
            server.start()

        check_kind("SFTP", site, remote, fingerprint, server.start, server.kill,
                   change_identity, ascii_as_lf=False)

    # A key login: no password, the user's ~/.ssh/id_ed25519.
    fresh = SftpServerProcess(work / "sftp-key", PASSWORD)
    with fresh:
        site = Site(work, "sftp", fresh, "")
        key = site.home / ".ssh" / "id_ed25519"
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", str(key)],
                       check=True)
        fresh.authorized_keys.write_bytes(key.with_suffix(".pub").read_bytes())
        result = site.publish("--trust", fresh.host_fingerprint(), password=None)
        check(result.returncode == 0 and (fresh.home / "_twt" / "menu.js").exists(),
              "SFTP: a key login publishes: " + err(result))


def main():
    with tempfile.TemporaryDirectory(prefix="twk-secure-") as name:
        work = pathlib.Path(name)
        check_ftps(work)
        check_sftp(work)
    return checks.finish("secure publishing: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
