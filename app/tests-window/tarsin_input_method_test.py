#!/usr/bin/python3
"""Typing through an input method as a person with the US international
keyboard types an accented letter: the acute's dead key, then the letter,
under a real X server with a window manager.

The script starts itself again in a D-Bus session of its own and starts an
IBus daemon there: its settings in memory, its configuration and cache
folders in the test's temporary folder (nothing of the user's is read or
written), no panel, and the US keyboard of the daemon's own simple engine
("xkb:us::eng", shipped in the ibus package), which composes dead keys and
shows what it holds as a pre-edit. The programs run with Qt's IBus input
context (QT_IM_MODULE=ibus).

In the rich-text field alone in its window (tarsin-field-gallery):
  - the dead key shows its pre-edit at the caret, before anything is
    committed, and the letter after it commits "é" into the field's text
    (as the field reports its text to its owner);
  - a dead key pressed and then left by a click elsewhere in the field
    leaves no half-typed accent: the letter typed next lands at the click,
    and the text holds nothing else new.
On the pages of a document, the dead key's pre-edit shows and the composed
letter typed at the text's start ends in the saved package.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-field-gallery. Skipped,
saying so, where ibus-daemon is not installed.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest

BUS_MARK = "TARSIN_INPUT_METHOD_BUS"


def in_session_bus():
    """Runs this script again in a session bus of its own and answers its
    outcome; None when this already is that run."""
    if os.environ.get(BUS_MARK) or not shutil.which("ibus-daemon"):
        return None
    return subprocess.call(["dbus-run-session", "--", "env", f"{BUS_MARK}=1", sys.executable, *sys.argv])


if __name__ == "__main__":
    outcome = in_session_bus()
    if outcome is not None:
        sys.exit(outcome)

from PIL import ImageChops  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "window", "tests-window"))
import field_window_test as gallery  # noqa: E402

ENGINE = "xkb:us::eng"
# On the international variant of the US layout the apostrophe's key is
# the acute's dead key.
LAYOUT = ("us", "intl")
MISSING = None if shutil.which("ibus-daemon") else "ibus-daemon is not installed (the ibus package): no input method to type through"


class InputMethod:
    """An IBus daemon of the test's own on the session bus, its engine
    chosen, that the programs started after it type through."""

    def __init__(self, folder):
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "ibus-config"),
                   XDG_CACHE_HOME=os.path.join(folder, "ibus-cache"), HOME=folder)
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            os.makedirs(env[name], exist_ok=True)
        self.log = open(os.path.join(folder, "ibus.log"), "w")
        self.process = subprocess.Popen(["ibus-daemon", "--panel=disable", "--emoji-extension=disable",
                                         "--config=/usr/libexec/ibus-memconf", "--cache=none"],
                                        env=env, stdout=self.log, stderr=subprocess.STDOUT)
        # The engine can be chosen once the daemon answers on its bus.
        deadline = time.time() + window.PATIENCE
        while subprocess.run(["ibus", "engine", ENGINE], env=env, capture_output=True).returncode != 0:
            if self.process.poll() is not None or time.time() > deadline:
                raise AssertionError(f"the IBus daemon never took the engine {ENGINE}")
            time.sleep(0.2)
        # Qt's IBus context finds the daemon by its address file, which the
        # daemon writes under its configuration folder; the programs have
        # configuration folders of their own, so they are pointed at it.
        bus = os.path.join(env["XDG_CONFIG_HOME"], "ibus", "bus")
        files = os.listdir(bus) if os.path.isdir(bus) else []
        if len(files) != 1:
            raise AssertionError(f"the IBus daemon wrote no single address file ({files})")
        self.saved = {name: os.environ.get(name) for name in ("IBUS_ADDRESS_FILE", "QT_IM_MODULE")}
        os.environ["IBUS_ADDRESS_FILE"] = os.path.join(bus, files[0])
        os.environ["QT_IM_MODULE"] = "ibus"

    def close(self):
        for name, value in self.saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        self.process.terminate()
        self.process.wait()
        self.log.close()


def key(target, *keys):
    """Keys pressed through the X server (XTEST), as a keyboard presses them."""
    window.xdotool("windowfocus", "--sync", target)
    for k in keys:
        window.xdotool("key", "--clearmodifiers", k)
        time.sleep(0.15)


def steady(region, seconds=1.4):
    """The region as it stands through a while, without the blinking caret:
    each pixel at its lightest over screenshots that span a blink."""
    shot = window.screenshot().crop(region)
    deadline = time.time() + seconds
    while time.time() < deadline:
        time.sleep(0.1)
        shot = ImageChops.lighter(shot, window.screenshot().crop(region))
    return shot


def composed(region, timeout=window.PATIENCE):
    """The region once the input method's pre-edit shows in it, held still
    as `steady` holds it: the key's way through the X server, the method's
    daemon and back takes its time on a loaded machine, and a screen taken
    before the pre-edit came would lighten it away. None when it never
    shows."""
    deadline = time.time() + timeout
    while tinted(window.screenshot().crop(region)) is None:
        if time.time() > deadline:
            return None
        time.sleep(0.05)
    return steady(region)


def first_composition(target, region):
    """The region showing the pre-edit of a dead key pressed in a window
    just opened or just after a commit, None when none shows. The window may
    take that key before its input context reached the daemon (Qt then
    composes on its own, showing nothing): such a key is taken back with
    Escape and pressed again."""
    for _ in range(3):
        key(target, "dead_acute")
        shown = composed(region, timeout=6)
        if shown is not None:
            return shown
        key(target, "Escape")
        time.sleep(1)
    return None


def tinted(picture):
    """The box (left, top, right, bottom) of the pale yellow that marks the
    text being composed, None where none is."""
    px = picture.load()
    found = [(x, y) for y in range(picture.size[1]) for x in range(picture.size[0])
             if px[x, y][0] > 200 and px[x, y][0] - px[x, y][2] > 20]
    if not found:
        return None
    return (min(x for x, _ in found), min(y for _, y in found), max(x for x, _ in found) + 1,
            max(y for _, y in found) + 1)


def inked(before, after, by=60):
    """The pixels (x, y) that grew darker from one picture to the other."""
    a, b = before.convert("L").load(), after.convert("L").load()
    return [(x, y) for y in range(before.size[1]) for x in range(before.size[0]) if a[x, y] - b[x, y] > by]


@unittest.skipIf(MISSING, MISSING or "")
class InputMethodTest(window.ManagedWindowTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        subprocess.run(["setxkbmap", "-layout", LAYOUT[0], "-variant", LAYOUT[1]], check=True)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["setxkbmap", "us"], check=False)
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.method = InputMethod(self.dir)

    def tearDown(self):
        self.method.close()
        super().tearDown()

    def test_in_the_field_a_dead_key_shows_its_pre_edit_at_the_caret_commits_and_a_click_drops_it(self):
        g = gallery.FieldGallery(self.dir)
        try:
            start = gallery.START
            # The caret after the last word.
            end_x, end_y = g.point("end", 1.0, 0.5)
            g.click((end_x + 5, end_y))
            x, y, w, h = g.frames["rich"]
            field = (int(x), int(g.screen_height - y - h), int(x + w), int(g.screen_height - y))
            before = steady(field)
            self.assertIsNone(tinted(before), "marked text before any composition")

            preedit = first_composition(g.window, field)
            self.assertIsNotNone(preedit, "the dead key shows no pre-edit")
            # The accent being composed stands at the caret, on its line,
            # marked by its tint, and no ink comes anywhere else.
            marked = tinted(preedit)
            self.assertIsNotNone(marked, "the dead key shows no pre-edit")
            left, top, right, bottom = (marked[0] + field[0], marked[1] + field[1], marked[2] + field[0],
                                        marked[3] + field[1])
            self.assertLessEqual(abs(left - end_x), 2, f"the pre-edit starts at {left}, the caret stood at {end_x}")
            self.assertTrue(top <= end_y <= bottom, f"the pre-edit ({top} to {bottom}) is off the caret's line ({end_y})")
            self.assertLess(right - left, 15, "the pre-edit is wider than one accent")
            ink = inked(before, preedit)
            self.assertTrue(ink, "the accent is not drawn")
            for px, py in ink:
                self.assertTrue(marked[0] - 1 <= px <= marked[2] and marked[1] <= py <= marked[3],
                                f"ink outside the pre-edit at {px}, {py}")

            key(g.window, "e")
            g.wait_for(f"text rich {start}\u00e9")

            # A composition begun, then a click before the first word: the
            # accent goes, the next letter stands at the click.
            # On a loaded machine the key after a commit can reach the window
            # before its input context is back with the daemon, as the first
            # one can: taken back and pressed again the same way.
            self.assertIsNotNone(first_composition(g.window, field), "the second dead key shows no pre-edit")
            visit = g.point("visit", 0.0, 0.5)
            g.click((visit[0] - 1, visit[1]))
            window.wait_for(lambda: tinted(window.screenshot().crop(field)) is None,
                            "the click to take the pre-edit away")
            key(g.window, "x")
            g.wait_for(f"text rich x{start}\u00e9")
            # Whatever else the keys and the click bring has drawn once
            # the field stands still.
            window.still_region(field)
            self.assertEqual(g.text(), f"x{start}\u00e9", "half-typed text left in the field")
        finally:
            g.close()

    def test_on_the_pages_the_composed_letter_ends_in_the_saved_package(self):
        document = window.sample_copy(self.dir)
        original = window.main_text(document)
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        run = window.Tarsin(document, home)
        try:
            window.click_first_line(run)
            key(run.window, "ctrl+Home")
            x, y, w, h = run.geometry()
            pane = (x, y, x + w, y + h)
            before = steady(pane)
            # The pre-edit shows on the page too: the composition is the
            # input method's (Qt's own compose fallback shows none).
            shown = first_composition(run.window, pane)
            self.assertIsNotNone(shown, "no pre-edit on the page")
            changed = ImageChops.difference(before, shown).getbbox()
            self.assertIsNotNone(changed, "the dead key changed nothing on the page")
            self.assertIsNotNone(tinted(window.screenshot().crop(pane).crop(changed)), "no pre-edit on the page")
            key(run.window, "e")
            run.wait_until_still()
            window.saved_by(document, lambda: key(run.window, "ctrl+s"))
            self.assertEqual(window.main_text(document), "\u00e9" + original)
        finally:
            run.close()


if __name__ == "__main__":
    if MISSING:
        print(f"skipped: {MISSING}")
    window.TARSIN, window.PICTURES, window.SOURCE, gallery.PROGRAM = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
