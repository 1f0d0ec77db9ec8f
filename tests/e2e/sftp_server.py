#!/usr/bin/python3
"""An SFTP server for tests written in other languages: sftp_peer.py's sshd, on 127.0.0.1.

    sftp_server.py --work DIR

Serves DIR/sftp-home as the home folder of the user running it, to password logins with the
password from the environment variable SFTP_SERVER_PASSWORD (it never shows in a process
listing). Once listening it prints "PORT <number> <SHA-256 fingerprint of its host key>" on
standard output; it ends when its standard input reaches end of file.
"""

import argparse
import os
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from sftp_peer import SftpServerProcess  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    with SftpServerProcess(options.work, os.environ.get("SFTP_SERVER_PASSWORD", "")) as server:
        print("PORT %d %s" % (server.port, server.host_fingerprint()), flush=True)
        sys.stdin.buffer.read()


if __name__ == "__main__":
    main()
