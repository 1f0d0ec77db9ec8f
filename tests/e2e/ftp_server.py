#!/usr/bin/python3
"""An FTP server for tests: pyftpdlib on 127.0.0.1 with one user and a temporary root.

Run it with Debian's /usr/bin/python3 (it imports Debian's python3-pyftpdlib).

    ftp_server.py --root DIR --user NAME [--port N] [--log FILE]
                  [--drop-after-stor N] [--exit-after-stor N] [--no-mlsd]
                  [--tls-cert FILE --tls-key FILE] [--delay-ms N]

The password comes from the environment variable FTP_SERVER_PASSWORD, so it never shows
in a process listing. Once listening, the server prints "PORT <number>" on standard output.
It ends when its standard input reaches end of file (so it never outlives the test that
started it), on SIGTERM, or as --exit-after-stor says.

--log FILE            appends every command received, one per line (PASS without argument)
--drop-after-stor N   closes the control connection once, after the N-th stored file
--exit-after-stor N   exits after the N-th stored file, as a server that goes down
--no-mlsd             refuses MLSD, as servers that only answer LIST
--tls-cert, --tls-key FTPS: AUTH TLS with this certificate, TLS required on the control and
                      the data connection
--delay-ms N          a slow link for benchmarks: waits N ms before each reply and before
                      each data connection is accepted, as a round trip of N ms would
"""

import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--log")
    parser.add_argument("--drop-after-stor", type=int, default=0)
    parser.add_argument("--exit-after-stor", type=int, default=0)
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--delay-ms", type=int, default=0)
    return parser.parse_args()


def base_handler(options):
    if not options.tls_cert:
        return FTPHandler
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class HandshakingDTPHandler(TLS_DTPHandler):
        # libcurl starts the data channel's TLS before it sends STOR; the handler must read
        # while that handshake runs, or it closes the channel.
        def readable(self):
            if self._ssl_accepting:
                return True
            return super().readable()

    class Handler(TLS_FTPHandler):
        certfile = options.tls_cert
        keyfile = options.tls_key
        tls_control_required = True
        tls_data_required = True
        dtp_handler = HandshakingDTPHandler

    return Handler


def delayed(handler, seconds):
    """handler slowed down as by a link whose round trip takes seconds: every reply, and every
    action on the control socket that must follow the replies before it, runs that much later,
    in its order; a data connection is taken that much after it arrived. The server's loop
    never blocks, so other connections go on meanwhile."""
    from collections import deque

    class DelayedPassiveDTP(handler.passive_dtp):
        def handle_accepted(self, sock, addr):
            self.ioloop.call_later(seconds, super().handle_accepted, sock, addr)

    class DelayedHandler(handler):
        passive_dtp = DelayedPassiveDTP

        def __init__(self, *args, **kwargs):
            super().__init__(*args, **kwargs)
            self._waiting = deque()

        def _later(self, action):
            # Each timer runs the oldest waiting action, so equal due times keep the order.
            self._waiting.append(action)
            self.ioloop.call_later(seconds, self._run_oldest)

        def _run_oldest(self):
            action = self._waiting.popleft()
            if not self._closed:
                action()

        def push(self, s):
            self._later(lambda: super(DelayedHandler, self).push(s))

        def close_when_done(self):
            self._later(lambda: super(DelayedHandler, self).close_when_done())

        if hasattr(handler, "secure_connection"):
            def secure_connection(self, ssl_context):
                self._later(lambda: super(DelayedHandler, self).secure_connection(ssl_context))

    return DelayedHandler


def make_handler(options):
    state = {"stored": 0, "dropped": False}
    log = open(options.log, "a", buffering=1) if options.log else None
    FTPHandler = base_handler(options)
    if options.delay_ms:
        FTPHandler = delayed(FTPHandler, options.delay_ms / 1000)

    class TestHandler(FTPHandler):
        if options.no_mlsd:
            proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != "MLSD"}

        def pre_process_command(self, line, cmd, arg):
            if log:
                log.write((cmd.upper() if cmd.upper() == "PASS" else line) + "\n")
            super().pre_process_command(line, cmd, arg)

        def on_file_received(self, file):
            state["stored"] += 1
            if state["stored"] == options.exit_after_stor:
                os._exit(0)
            if state["stored"] == options.drop_after_stor and not state["dropped"]:
                state["dropped"] = True
                # Once the data channel has finished closing: send the 226, then hang up.
                self.ioloop.call_later(0, self.close_when_done)

    return TestHandler


def exit_at_end_of_input():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    options = parse_arguments()
    password = os.environ.get("FTP_SERVER_PASSWORD", "")
    logging.basicConfig(level=logging.ERROR)

    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, password, options.root, perm="elradfmwMT")
    handler = make_handler(options)
    handler.authorizer = authorizer
    handler.banner = "test server ready"
    handler.auth_failed_timeout = 0

    server = FTPServer(("127.0.0.1", options.port), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    threading.Thread(target=exit_at_end_of_input, daemon=True).start()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
