"""What the end-to-end tests of `twk publish` share: the checks and their summary, the small
site they publish, and the reading of local and remote trees."""

import os
import subprocess
import time

ASCII_EXTENSIONS = ("htm", "css", "js")

SITE_FILES = {
    "default.htm": b"<html>\r\nentry\r\n</html>\r\n",
    "f10000.htm": b"<html>\r\nhome\r\n</html>\r\n",
    "_twg/f10000.htm": b"<html>\r\nplain\r\n</html>\r\n",
    "_twg/gen.css": b"body { margin: 0 }\r\n",
    "_twt/f10000.htm": b"<html>\r\nscripted\r\n</html>\r\n",
    "_twt/menu.js": b"var m = 1;\r\n",
    "userfiles/logo.gif": b"GIF89a\r\n\x00\x01",
    "userfiles/pics/p1.jpg": b"\xff\xd8\r\n\xff\xd9" * 400,
}


class Checks:
    """Collects failed checks and prints them as they happen."""

    def __init__(self):
        self.failures = []

    def check(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAIL: " + what)

    def finish(self, passed_text):
        """The exit code of the test, after its summary."""
        if self.failures:
            print("%d check(s) failed" % len(self.failures))
            return 1
        print(passed_text)
        return 0


def write(path, data):
    """Writes a file dated an hour ago, as a site generated before it is published."""
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    past = time.time() - 3600
    os.utime(path, (past, past))


def write_settings(twk, site, settings):
    """Writes kvb.cfg from (section, name, value) lines through twk scramble."""
    text = "".join("%s.%s=%s\r\n" % line for line in settings).encode("cp1252")
    subprocess.run([twk, "scramble", "-", str(site / "kvb.cfg")], input=text, check=True)


def tree(folder):
    """Every file below folder with its bytes, ASCII types with the server's line ends."""
    files = {}
    for path in sorted(folder.rglob("*")):
        if path.is_file():
            data = path.read_bytes()
            if path.suffix.lstrip(".").lower().startswith(ASCII_EXTENSIONS):
                data = data.replace(b"\r\n", b"\n")
            files[path.relative_to(folder).as_posix()] = data
    return files


def raw_tree(folder):
    """Every file below folder with its bytes as they are."""
    return {p.relative_to(folder).as_posix(): p.read_bytes()
            for p in sorted(folder.rglob("*")) if p.is_file()}
