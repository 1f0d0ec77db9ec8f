"""Starts and stops OpenSSH's own sshd for tests: SFTP on 127.0.0.1, a free port.

sshd runs in a mount namespace of its own (unshare -m): a tmpfs on /run for /run/sshd, a copy
of /etc whose shadow file holds the test's password for the test's user, and the served
folder bound onto that user's home. The machine's own files stay untouched.
"""

import os
import pathlib
import pwd
import shutil
import signal
import socket
import subprocess
import time

SSHD = "/usr/sbin/sshd"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def descendants(pid):
    """The ids of every process below pid (sshd puts each session in a session of its own)."""
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
            except OSError:
                continue
            children.setdefault(int(fields[1]), []).append(int(entry.name))
    found, waiting = [], [pid]
    while waiting:
        for child in children.get(waiting.pop(), []):
            found.append(child)
            waiting.append(child)
    return found


def make_host_key(path):
    for name in (path, path.with_suffix(".pub")):
        if name.exists():
            name.unlink()
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", str(path)], check=True)


def fingerprint(public_key):
    """The SHA-256 fingerprint as ssh-keygen prints it."""
    out = subprocess.run(["ssh-keygen", "-l", "-E", "sha256", "-f", str(public_key)],
                         capture_output=True, check=True).stdout.decode()
    return out.split()[1]


class SftpServerProcess:
    """sshd serving `home` as the home folder of the user running the test."""

    def __init__(self, work, password):
        self.work = pathlib.Path(work)
        self.home = self.work / "sftp-home"
        self.user = pwd.getpwuid(os.getuid()).pw_name
        self.password = password
        self.port = free_port()
        self.host_key = self.work / "ssh_host_ed25519_key"
        self.authorized_keys = self.work / "authorized_keys"
        self._process = None
        self.home.mkdir(parents=True, exist_ok=True)
        self.authorized_keys.touch()
        make_host_key(self.host_key)
        self._prepare_etc()

    @property
    def address(self):
        return "127.0.0.1:%d" % self.port

    def host_fingerprint(self):
        return fingerprint(self.host_key.with_suffix(".pub"))

    def new_host_key(self):
        make_host_key(self.host_key)

    def _prepare_etc(self):
        etc = self.work / "etc"
        if etc.exists():
            shutil.rmtree(etc)
        shutil.copytree("/etc", etc, symlinks=True, ignore_dangling_symlinks=True,
                        ignore=shutil.ignore_patterns("ssh_host_*"))
        digest = subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=self.password.encode(),
                                capture_output=True, check=True).stdout.decode().strip()
        shadow = etc / "shadow"
        lines = []
        for line in shadow.read_text().splitlines():
            fields = line.split(":")
            if fields[0] == self.user:
                fields[1] = digest
            lines.append(":".join(fields))
        shadow.write_text("\n".join(lines) + "\n")
        config = self.work / "sshd_config"
        config.write_text("\n".join([
            "ListenAddress 127.0.0.1",
            "PidFile %s" % (self.work / "sshd.pid"),
            "AuthorizedKeysFile %s" % self.authorized_keys,
            "StrictModes no", "UsePAM no", "UseDNS no", "PermitRootLogin yes",
            "PasswordAuthentication yes", "PubkeyAuthentication yes",
            "KbdInteractiveAuthentication no", "MaxStartups 100",
            "Subsystem sftp internal-sftp", "ForceCommand internal-sftp", ""]))
        self.config = config

    def start(self):
        home = pwd.getpwuid(os.getuid()).pw_dir
        script = ("mount -t tmpfs tmpfs /run && mkdir -p /run/sshd && "
                  "mount --bind \"$0\" /etc && mount --bind \"$1\" \"$2\" && "
                  "exec %s -D -e -f \"$3\" -p \"$4\" -h \"$5\"" % SSHD)
        self._process = subprocess.Popen(
            ["unshare", "-m", "--propagation", "private", "sh", "-c", script,
             str(self.work / "etc"), str(self.home), home, str(self.config), str(self.port),
             str(self.host_key)],
            stdin=subprocess.DEVNULL, stderr=open(self.work / "sshd.log", "ab"),
            start_new_session=True)
        deadline = time.time() + 10
        while time.time() < deadline:
            with socket.socket() as probe:
                if probe.connect_ex(("127.0.0.1", self.port)) == 0:
                    return
            if self._process.poll() is not None:
                break
            time.sleep(0.05)
        raise RuntimeError("sshd did not start: " + (self.work / "sshd.log").read_text())

    def kill(self):
        """Ends sshd and every session it runs at once, as a host that goes down."""
        if self._process is not None:
            for pid in [self._process.pid] + descendants(self._process.pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            self._process.wait()
            self._process = None

    stop = kill

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
