#!/usr/bin/python3
"""A new user's path through the real designer, driven as a screen reader and a keyboard drive it.

    tarnwick_path.py TARNWICK TWK SCREENSHOT

Starts `tarnwick FOLDER` on an empty folder on the X display it is given (run it under
dbus-run-session and xvfb-run), answers "Yes" to the offer of a new site, opens the Content
tab, clicks the item "About us", presses "Add child" and names the new item in the name dialog,
then clicks the new item.
The page editor then shows the new item's page beside the wizard; a line is typed into it with
real X key events (xdotool). "Generate" is pressed, and the test waits until the generated page
of the new item holds the typed line. "Exit" must end the program with status 0, and the site's
settings (read back with `twk unscramble`) must hold the new item. A picture of the screen is
saved to SCREENSHOT before the end.
Exits 77 (skipped) when AT-SPI, xdotool or a display is not available.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from atspi_lib import (WINDOW_ROLES, application, designer_env, fail, find, find_showing,
                       find_window, find_wizard, poll, press, pyatspi, read_settings,
                       require_display, skip, stop, wait_for)

PARENT = "About us"
NEW_ITEM = "Typed page"
TYPED = "Typed through xdotool 4711"
# The page editor's caption is the page title: the item's name and its page file.
EDITOR_CAPTION = re.compile(r"^(?P<name>.*) \((?P<id>\w+)\.twp\)$")


def xdotool(*args, timeout=20):
    try:
        done = subprocess.run(["xdotool", *args], capture_output=True, text=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        fail("xdotool %s did not end within %d seconds" % (" ".join(args), timeout))
    if done.returncode != 0:
        fail("xdotool %s: status %d, %s" % (" ".join(args), done.returncode,
                                             done.stderr.strip()))
    return done.stdout.split()


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        fail("'%s' has no area on the screen" % node.name)
    return box


def inside(box, x, y):
    return box.x <= x < box.x + box.width and box.y <= y < box.y + box.height


def click(node, covering=None):
    """A real mouse click into the control: in its middle, or, where the window `covering`
    lies over the middle, at the first of a few points further out that it leaves free."""
    box = extents(node)
    fractions = [(0.5, 0.5), (0.75, 0.5), (0.9, 0.5), (0.5, 0.75), (0.9, 0.9)]
    points = [(box.x + int(box.width * fx), box.y + int(box.height * fy))
              for fx, fy in fractions]
    if covering is not None:
        cover = extents(covering)
        points = [(x, y) for x, y in points if not inside(cover, x, y)]
        if not points:
            fail("'%s' lies under the window '%s'" % (node.name, covering.name))
    x, y = points[0]
    xdotool("mousemove", "--sync", str(x), str(y))
    xdotool("click", "1")


def editor_frame(pid, item):
    """The page editor window while it shows the page of the item named `item`."""
    app = application(pid)
    if app is None:
        return None
    for i in range(app.childCount):
        node = app.getChildAtIndex(i)
        if node is None or node.getRole() not in WINDOW_ROLES:
            continue
        caption = EDITOR_CAPTION.match(node.name)
        if caption and caption.group("name") == item \
                and node.getState().contains(pyatspi.STATE_SHOWING):
            return node
    return None


def name_new_item(pid):
    dialog = wait_for("the dialog 'TWK - Rename menu item'",
                      lambda: find_window(pid, "TWK - Rename menu item"))
    name = wait_for("the text 'Name of Item:'",
                    lambda: find(dialog, pyatspi.ROLE_TEXT, "Name of Item:"))
    if name.queryText().getText(0, -1) != "new item":
        fail("the name dialog offers %r, expected 'new item'" % name.queryText().getText(0, -1))
    name.queryEditableText().setTextContents(NEW_ITEM)
    press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK"))


def type_into_editor(pid, editor, wizard):
    """Focuses the editor's X window, clicks into its text and types the line with key events."""
    windows = xdotool("search", "--all", "--pid", str(pid),
                      "--name", "^%s$" % re.escape(editor.name))
    if len(windows) != 1:
        fail("xdotool finds %d X windows named %r" % (len(windows), editor.name))
    # Without a window manager nothing activates a window on a click: focus it directly.
    xdotool("windowfocus", "--sync", windows[0])
    text = wait_for("the editor's text", lambda: find(editor, pyatspi.ROLE_TEXT, "Page text"))
    click(text, covering=wizard)
    wait_for("the focus in the editor's text",
             lambda: text if text.getState().contains(pyatspi.STATE_FOCUSED) else None, 10)
    xdotool("key", "--clearmodifiers", "ctrl+End")
    xdotool("type", "--delay", "20", TYPED)
    wait_for("the typed line in the editor's text",
             lambda: text if TYPED in text.queryText().getText(0, -1) else None, 10)


def holders(site):
    """The files below html/ that hold the typed line."""
    found = []
    for folder, _, files in os.walk(os.path.join(site, "html")):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as page:
                if TYPED.encode() in page.read():
                    found.append(os.path.relpath(path, site))
    return sorted(found)


def screenshot(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    done = subprocess.run(["import", "-window", "root", path], capture_output=True, text=True,
                          timeout=30)
    if done.returncode != 0:
        print("note: no screenshot: " + done.stderr.strip())


def walk_the_path(designer, site, picture):
    offer = wait_for("the offer of a new site",
                     lambda: find(application(designer.pid), pyatspi.ROLE_PUSH_BUTTON, "Yes"))
    press(offer)
    wizard = wait_for("the window 'Korvala Tarnwick'", lambda: find_wizard(designer.pid))
    press(wait_for("the tab 'Content'", lambda: find(wizard, pyatspi.ROLE_PAGE_TAB, "Content")))
    tree = wait_for("the tree 'Menu item structure'",
                    lambda: find_showing(wizard, pyatspi.ROLE_TREE, "Menu item structure"))
    click(wait_for("the item '%s'" % PARENT,
                   lambda: find_showing(tree, pyatspi.ROLE_TABLE_CELL, PARENT)))
    wait_for("the editor showing '%s'" % PARENT, lambda: editor_frame(designer.pid, PARENT))
    press(find_showing(wizard, pyatspi.ROLE_PUSH_BUTTON, "Add child"))
    name_new_item(designer.pid)
    # The tree is filled anew with the new item selected; select it as a user would.
    click(wait_for("the new item '%s'" % NEW_ITEM,
                   lambda: find_showing(tree, pyatspi.ROLE_TABLE_CELL, NEW_ITEM)))
    editor = wait_for("the editor showing '%s'" % NEW_ITEM,
                      lambda: editor_frame(designer.pid, NEW_ITEM))
    node = EDITOR_CAPTION.match(editor.name).group("id")
    type_into_editor(designer.pid, editor, wizard)
    generate = find(wizard, pyatspi.ROLE_PUSH_BUTTON, "Generate")
    press(generate)
    page = os.path.join("html", "_twt", node + "_1.htm")
    if poll(lambda: page if page in holders(site) else None, 60) is None:
        fail("%s does not hold the typed line after 60 seconds (these files do: %r)"
             % (page, holders(site)))
    # html/_twt holds one page per item (html/_twg puts the text into frames of its own).
    strays = [path for path in holders(site)
              if os.path.dirname(path) == os.path.dirname(page) and path != page]
    if strays:
        fail("the typed line is also on the pages %r" % strays)
    # The wizard enables its generation buttons again when the run has ended.
    wait_for("the end of the generation run",
             lambda: generate if generate.getState().contains(pyatspi.STATE_ENABLED) else None)
    screenshot(picture)
    press(find(wizard, pyatspi.ROLE_PUSH_BUTTON, "Exit"))
    try:
        return node, designer.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("tarnwick still runs 30 seconds after 'Exit'")


def main():
    if len(sys.argv) != 4:
        fail("usage: tarnwick_path.py TARNWICK TWK SCREENSHOT")
    tarnwick, twk, picture = (os.path.abspath(arg) for arg in sys.argv[1:])
    require_display()
    if shutil.which("xdotool") is None:
        skip("xdotool is not installed")
    with tempfile.TemporaryDirectory(prefix="tarnwick-path-") as work:
        site = os.path.join(work, "my site")
        os.mkdir(site)
        designer = subprocess.Popen([tarnwick, site], cwd=work, env=designer_env(work))
        try:
            node, status = walk_the_path(designer, site, picture)
        finally:
            if designer.poll() is None:
                # The path failed on the way: show where it stood.
                screenshot(picture)
            stop(designer)
        if status != 0:
            fail("tarnwick ended with status %d" % status)
        lines = read_settings(twk, site, work)
        if ("item.%s=%s" % (node, NEW_ITEM)).encode() not in lines:
            items = [line for line in lines if line.startswith(b"item.")]
            fail("kvb.cfg holds %r, expected item.%s=%s" % (items, node, NEW_ITEM))
    print("ok: item %s added, typed line generated into html/_twt/%s_1.htm, exit status 0"
          % (node, node))


if __name__ == "__main__":
    main()
