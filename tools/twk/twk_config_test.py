#!/usr/bin/python3
"""twk config on a new site: settings read and changed in the scrambled kvb.cfg, values
checked, and the FTP password taken only from TWK_FTP_PASSWORD or the terminal (without echo),
stored only protected and never printed. Every run has a configuration home of its own.

    twk_config_test.py TWK
"""
import os
import pty
import subprocess
import sys
import tempfile

twk = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


with tempfile.TemporaryDirectory() as work:
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
    env.pop("TWK_FTP_PASSWORD", None)
    site = os.path.join(work, "site")

    def run(*args, cwd=site, extra=None):
        return subprocess.run([twk, *args], cwd=cwd, env=dict(env, **(extra or {})),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True)

    def settings_text():
        plain = subprocess.run([twk, "unscramble", "kvb.cfg", "-"], cwd=site, env=env,
                               capture_output=True, check=True).stdout
        return plain.decode("latin-1")

    subprocess.run([twk, "new-site", site], env=env, check=True)

    # Plain settings: set, then get and the file itself.
    check(run("config", "get", "ftpc.server").stdout == "\n", "a new site has no server")
    for key, value in [("ftpc.server", "ftp.example.org"), ("ftpc.user", "ann"),
                       ("ftpc.root", "/www/site"), ("ftpc.protocol", "sftp"),
                       ("ftpc.connections", "2"), ("ftpc.passiveMode", "0"),
                       ("meta.author", "Ann Example")]:
        result = run("config", "set", key, value)
        check(result.returncode == 0, f"set {key}: {result.stderr}")
        check(run("config", "get", key).stdout == value + "\n", f"get {key} after set")
        check(f"{key}={value}\r\n" in settings_text(), f"{key} in kvb.cfg")

    # Refused: values a key does not take, unknown keys, bad keys, bad word order. Nothing
    # changes in the file.
    before = settings_text()
    for args, said in [
        (("set", "ftpc.protocol", "gopher"), "ftp, ftps or sftp"),
        (("set", "ftpc.connections", "9"), "1 to 8"),
        (("set", "ftpc.connections", "2x"), "1 to 8"),
        (("set", "ftpc.onlynewer", "yes"), "0 or 1"),
        (("set", "ftpc.sever", "x"), "no setting ftpc.sever"),
        (("set", "ftpc", "x"), "is no key"),
        (("set", ".x", "y"), "is no key"),
        (("set", "ftpc.server"), "usage: twk config"),
        (("frob", "ftpc.server"), "usage: twk config"),
        (("get",), "usage: twk config"),
        (("set", "ftpc.pwd", "secret-arg"), "never given as an argument"),
    ]:
        result = run("config", *args)
        check(result.returncode == 2, f"config {args} exited {result.returncode}, not 2")
        check(said in result.stderr, f"config {args} said: {result.stderr!r}")
    check(settings_text() == before, "a refused set changed kvb.cfg")
    check("secret-arg" not in settings_text(), "the argument password was stored")
    result = run("config", "get", "ftpc.nosuch")
    check(result.returncode == 1 and "not set" in result.stderr, "get of a missing key")
    result = run("config", "get", "ftpc.server", cwd=work)
    check(result.returncode == 2 and "no kvb.cfg here" in result.stderr, "outside a site")

    # The password from the environment: stored protected, never printed.
    check(run("config", "get", "ftpc.pwd").stdout == "(not set)\n", "no password yet")
    result = run("config", "set", "ftpc.pwd", extra={"TWK_FTP_PASSWORD": "env-secret"})
    check(result.returncode == 0, f"password from the environment: {result.stderr}")
    text = settings_text()
    check("ftpc.pwd=twkpw1:" in text and "env-secret" not in text, "stored protected")
    result = run("config", "get", "ftpc.pwd")
    check(result.stdout == "(set, stored protected)\n" and "env-secret" not in result.stdout
          + result.stderr, f"get of the password printed {result.stdout!r}")
    key = os.path.join(env["XDG_CONFIG_HOME"], "tarnwick", "password.key")
    check(os.path.exists(key) and os.stat(key).st_mode & 0o777 == 0o600, "private key file")

    # Without a terminal and without the variable there is nothing to read it from.
    result = run("config", "set", "ftpc.pwd")
    check(result.returncode == 2 and "no terminal" in result.stderr, "no terminal")

    # On a terminal: typed twice, not echoed.
    def read_some(fd):
        try:
            return os.read(fd, 1024)
        except OSError:  # the program ended and closed the terminal
            return b""

    def on_terminal(first, second):
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(site)
            os.execve(twk, [twk, "config", "set", "ftpc.pwd"], env)
        seen = b""
        for prompt, line in [(b"FTP password: ", first), (b"FTP password again: ", second)]:
            while prompt not in seen:
                chunk = read_some(fd)
                if not chunk:
                    break
                seen += chunk
            os.write(fd, line.encode() + b"\n")
            seen = seen.replace(prompt, b"<asked> ", 1)
        while chunk := read_some(fd):
            seen += chunk
        _, status = os.waitpid(pid, 0)
        os.close(fd)
        return os.waitstatus_to_exitcode(status), seen.decode(errors="replace")

    before = settings_text()
    code, seen = on_terminal("tty-secret", "tty-other")
    check(code == 2 and "differ" in seen, f"two different passwords: {code} {seen!r}")
    check(settings_text() == before, "a mistyped password changed kvb.cfg")
    code, seen = on_terminal("tty-secret", "tty-secret")
    check(code == 0, f"password on the terminal: {code} {seen!r}")
    check("tty-secret" not in seen, f"the password was echoed: {seen!r}")
    check(settings_text() != before and "tty-secret" not in settings_text(),
          "the typed password was stored protected")

if failures:
    sys.exit(1)
print("twk config: all checks passed")
