"""Starts and stops ftp_server.py for tests and benchmarks, and reads its command log."""

import os
import pathlib
import subprocess
import tempfile
import time

LAUNCHER = pathlib.Path(__file__).resolve().parent / "ftp_server.py"
PYTHON = "/usr/bin/python3"  # Debian's, which sees python3-pyftpdlib


class FtpServerProcess:
    """pyftpdlib on 127.0.0.1 on a free port, serving `root` to one user with a password.

    Use it as a context manager; the server also ends by itself when this process dies,
    because it stops at the end of its standard input.
    """

    def __init__(self, root, user="tester", password="pw 7%;x", options=()):
        self.root = pathlib.Path(root)
        self.user = user
        self.password = password
        self.port = 0
        self._log_dir = tempfile.TemporaryDirectory(prefix="ftp-log-")
        self.log = pathlib.Path(self._log_dir.name) / "commands.log"
        self._process = None
        self._options = list(options)

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        self._log_dir.cleanup()

    @property
    def address(self):
        return "127.0.0.1:%d" % self.port

    def start(self, options=None):
        """Starts the server; again on its last port after stop or kill (tests that restart
        it need the same address), waiting while another process of the machine holds it."""
        environment = dict(os.environ, FTP_SERVER_PASSWORD=self.password)
        command = [PYTHON, str(LAUNCHER), "--root", str(self.root), "--user", self.user,
                   "--port", str(self.port), "--log", str(self.log)]
        command += self._options if options is None else list(options)
        deadline = time.time() + 20
        while True:
            self._process = subprocess.Popen(command, stdin=subprocess.PIPE,
                                             stdout=subprocess.PIPE, env=environment)
            line = self._process.stdout.readline().decode()
            if line.startswith("PORT "):
                break
            self.stop()
            if self.port == 0 or time.time() > deadline:
                raise RuntimeError("the FTP server did not start")
            time.sleep(0.2)
        self.port = int(line.split()[1])

    def stop(self):
        if self._process is None:
            return
        self._process.stdin.close()
        try:
            self._process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        self._process.stdout.close()
        self._process = None

    def commands(self):
        """Every command received so far, one string each (PASS without its argument)."""
        if not self.log.exists():
            return []
        return self.log.read_text(errors="replace").splitlines()

    def kill(self):
        """Ends the server at once, as a host that goes down."""
        if self._process is not None:
            self._process.kill()
            self._process.wait()
            self._process.stdout.close()
            self._process.stdin.close()
            self._process = None
