#!/usr/bin/python3
"""End-to-end checks of `twk publish` against a real FTP server (pyftpdlib on 127.0.0.1).

    ftp_publish_test.py TWK

Builds a site folder, writes its kvb.cfg with `twk scramble`, and publishes it: a declined
root folder, a first upload, an upload with nothing changed, a wrong password, bad input.
When twk offers new-site and generate and kvtwg is built, a generated site is published
as well.
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from ftp_peer import FtpServerProcess  # noqa: E402
from publish_checks import SITE_FILES, Checks, tree, write, write_settings  # noqa: E402

TWK = sys.argv[1]
checks = Checks()
check = checks.check


def publish(site, *options, password=None, config=None):
    environment = dict(os.environ, XDG_CONFIG_HOME=str(config))
    environment.pop("TWK_FTP_PASSWORD", None)
    if password is not None:
        environment["TWK_FTP_PASSWORD"] = password
    return subprocess.run([TWK, "publish", *options, str(site)], stdin=subprocess.DEVNULL,
                          capture_output=True, env=environment, timeout=120)


def lines(result):
    return result.stdout.decode(errors="replace").splitlines()


def expect_mirror(html, remote, label):
    local = tree(html)
    published = tree(remote)
    for name in list(published):
        if name == "_kvb.ini" or ("/" not in name and name not in local):
            published.pop(name)
    for name in list(local):
        if name.split("/")[0] not in ("_twg", "_twt", "_twm", "userfiles") and "/" in name:
            local.pop(name)  # other local folders are not published
    check(published == local, label + ": the remote tree equals the local one")
    marker = remote / "_kvb.ini"
    check(marker.exists() and marker.stat().st_size == 4, label + ": a 4-byte marker")


def publish_built_site(work, server, password):
    site = work / "site"
    html = site / "html"
    for name, data in SITE_FILES.items():
        write(html / name, data)
    write(html / "drafts" / "note.txt", b"not published")
    write_settings(TWK, site, [("ftpc", "server", server.address), ("ftpc", "user", server.user),
                          ("ftpc", "root", "www\\site"), ("ftpc", "passiveMode", "1")])
    remote = server.root / "www" / "site"
    config = work / "config"

    declined = publish(site, password=password, config=config)
    check(declined.returncode == 1, "declined root: exit 1, got %d" % declined.returncode)
    check(lines(declined)[-5:-4] == ["operation failed!"], "declined root: operation failed!")
    check("Directory www does no exist. Create? [y/N] n (no terminal)"
          in declined.stderr.decode(), "declined root: the question is asked and declined")
    check(not any(server.root.iterdir()), "declined root: nothing created")

    first = publish(site, "--yes", password=password, config=config)
    out = lines(first)
    check(first.returncode == 0, "first upload: exit 0, got %d: %s" % (first.returncode,
                                                                      first.stderr.decode()))
    check(out[:2] == ["connecting...", "connected"], "first upload: connecting, connected")
    check(sum(line.startswith("sending file ") for line in out) == len(SITE_FILES),
          "first upload: every file sent")
    total = sum(len(data) for data in SITE_FILES.values())
    check(out[-5:] == ["terminated successfully", "Bytes sent: %d'%03d" % divmod(total, 1000),
                       "Bytes skipped (up to date): 0",
                       "Total: %d'%03d" % divmod(total, 1000), "Bytes removed (out of date): 0"],
          "first upload: summary %s" % out[-5:])
    expect_mirror(html, remote, "first upload")
    check(not (remote / "drafts").exists(), "first upload: other folders stay local")

    write(remote / "_twt" / "old.htm", b"stale")
    write(remote / "old.htm", b"kept")
    second = publish(site, password=password, config=config)
    out = lines(second)
    check(second.returncode == 0, "second upload: exit 0")
    check(not any(line.startswith("sending file ") for line in out), "second upload: no file sent")
    check("Bytes sent: 0" in out and "Bytes removed (out of date): 5" in out,
          "second upload: 0 sent, the stale file removed: %s" % out[-4:])
    check(not (remote / "_twt" / "old.htm").exists() and (remote / "old.htm").exists(),
          "second upload: stale _twt file removed, root file kept")
    expect_mirror(html, remote, "second upload")

    wrong = publish(site, password="not it", config=config)
    check(wrong.returncode == 1, "wrong password: exit 1")
    check("530" in wrong.stderr.decode() and lines(wrong)[-5] == "operation failed!",
          "wrong password: the server's refusal is shown")

    for result in (declined, first, second, wrong):
        check(password.encode() not in result.stdout + result.stderr, "the password stays hidden")
    return site


def publish_with_stored_password(work, server):
    """A clear ftpc.pwd from an older settings file is accepted as the password."""
    site = work / "stored"
    write(site / "html" / "default.htm", b"<html></html>\r\n")
    for folder in ("_twg", "_twt", "userfiles"):
        (site / "html" / folder).mkdir()
    write_settings(TWK, site, [("ftpc", "server", server.address), ("ftpc", "user", server.user),
                          ("ftpc", "pwd", server.password), ("ftpc", "root", "stored")])
    (server.root / "stored").mkdir()
    result = publish(site, config=work / "config")
    check(result.returncode == 0, "stored password: exit 0: " + result.stderr.decode())
    check((server.root / "stored" / "_twg").is_dir(), "stored password: site published")
    note = "twk: the FTP password in %s is now stored protected" % (site / "kvb.cfg")
    check(result.stderr.decode().count(note) == 1, "stored password: the note is given once: "
          + result.stderr.decode())
    settings = subprocess.run([TWK, "unscramble", str(site / "kvb.cfg"), "-"],
                              capture_output=True, check=True).stdout
    check(b"ftpc.pwd=twkpw1:" in settings and server.password.encode() not in settings,
          "stored password: kvb.cfg holds it protected only")
    again = publish(site, config=work / "config")
    check(again.returncode == 0, "stored password: the protected password works: "
          + again.stderr.decode())
    check(note not in again.stderr.decode(), "stored password: no note when already protected")


def check_bad_input(work):
    missing = publish(work / "nowhere", config=work / "config")
    check(missing.returncode == 2 and missing.stderr.decode().startswith("twk: no html folder"),
          "a folder without html is bad input")
    extra = subprocess.run([TWK, "publish", "a", "b"], capture_output=True)
    check(extra.returncode == 2, "two folders are bad input")


def publish_generated_site(work, server, password):
    """The whole pipeline, when twk can make and generate a site."""
    help_text = subprocess.run([TWK, "--help"], capture_output=True).stdout.decode()
    generator = pathlib.Path(TWK).resolve().parent / "kvtwg"
    if "twk new-site" not in help_text or "twk generate" not in help_text or not generator.exists():
        print("note: no twk new-site/generate or no kvtwg yet; generated site not published")
        return
    site = work / "generated"
    subprocess.run([TWK, "new-site", str(site)], check=True)
    subprocess.run([TWK, "generate", str(site)], check=True)
    # A run counts files written in the second it starts as changed, so that a change made
    # while it runs is never taken for sent; start after the generated files' second.
    time.sleep(1.1)
    (server.root / "generated").mkdir()
    write_settings(TWK, site, [("ftpc", "server", server.address), ("ftpc", "user", server.user),
                          ("ftpc", "root", "generated")])
    result = publish(site, password=password, config=work / "config")
    check(result.returncode == 0, "generated site: exit 0: " + result.stderr.decode())
    expect_mirror(site / "html", server.root / "generated", "generated site")
    again = publish(site, password=password, config=work / "config")
    check("Bytes sent: 0" in lines(again), "generated site: a second run sends nothing")


def main():
    with tempfile.TemporaryDirectory(prefix="twk-publish-") as name:
        work = pathlib.Path(name)
        (work / "root").mkdir()
        with FtpServerProcess(work / "root") as server:
            publish_built_site(work, server, server.password)
            publish_with_stored_password(work, server)
            publish_generated_site(work, server, server.password)
        check_bad_input(work)
    return checks.finish("twk publish: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
