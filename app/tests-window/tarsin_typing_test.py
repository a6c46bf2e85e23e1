#!/usr/bin/python3
"""Typing into tarsin's pages under a real X server, as a person types.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. One scripted session: xdotool types English through the
US layout, edits it with the arrows, Shift, Backspace, Delete, undo and
redo, then switches the X server's layout with setxkbmap to Hebrew and to
Arabic and types a word in each, pressing the keys a person presses on that
layout. The document is saved with Ctrl+S; the package must hold exactly
those characters in those paragraphs, and the page on the screen must equal
the page tarsin-preview draws of the saved package, but for the caret.
"""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

# The keys pressed and what they must leave: a new first paragraph edited
# with the keys, then a Hebrew and an Arabic one typed on their layouts.
ENGLISH_SESSION = [
    ("key", "Return"), ("key", "Left"),       # an empty first paragraph
    ("type", "Tarsinx"), ("key", "BackSpace"),
    ("key", "Left", "Left", "Left"),          # Tar|sin
    ("key", "shift+Right", "shift+Right"),    # Tar[si]n
    ("type", "SI"),                           # TarSIn
    ("key", "ctrl+z"), ("key", "ctrl+shift+z"),
    ("key", "Home"), ("key", "Delete"),       # arSIn
    ("key", "End"), ("key", "Return"),
]
# Hebrew layout: a ש, k ל, u ו, o ם.  Arabic layout: s س, g ل, h ا, l م.
HEBREW_KEYS = ["a", "k", "u", "o"]
ARABIC_KEYS = ["s", "g", "h", "l"]
EXPECTED = ["arSIn", "שלום", "سلام", "Tarsin sample document"]


def paragraphs_of_package(path):
    """The main text's paragraphs, as plain text, of a zipped package."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    text = root.find(".//document-text")
    return ["".join(p.itertext()) for p in text.iter("p")]


def press(run, *keys):
    window.press_keys(run.window, *keys, delay=50)


def type_text(run, text):
    window.type_keys(run.window, text, delay=60)




def set_layout(name):
    """The server's layout, once the server has it. The program hears of
    the new keymap before any key pressed after it: the server sends it
    its events in order."""
    subprocess.run(["setxkbmap", name], check=True)
    window.wait_for(lambda: re.search(r"^layout:\s*" + name + "$", subprocess.run(
        ["setxkbmap", "-query"], capture_output=True, text=True).stdout, re.M), f"the {name} layout")


class TypingTest(unittest.TestCase):
    def setUp(self):
        self.dir = os.path.join(window.tempfile.mkdtemp())
        self.home = os.path.join(self.dir, "home")
        self.run_ = None

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def caret_only(self, shot, run, page, reference):
        """Whether every pixel that differs from the reference lies in one
        box no larger than the caret, darkened; that box, or None when none
        differs."""
        left, top, width, _ = page
        x0, y0, w, h = run.geometry()
        visible = min(reference.height, y0 + h - top)
        screen = shot.crop((left, top, left + width, top + visible))
        ref = reference.crop((0, 0, width, visible))
        box = ImageChops.difference(screen, ref).getbbox()
        if box is None:
            return True, None
        a, b = screen.load(), ref.load()
        darker = all(sum(a[x, y]) <= sum(b[x, y]) for y in range(box[1], box[3]) for x in range(box[0], box[2]))
        # A one-point bar at a fractional place covers three pixels.
        return darker and box[2] - box[0] <= 3 and box[3] - box[1] <= window.CARET_MAX_HEIGHT, box

    def test_typing_in_three_layouts_is_saved_and_shown(self):
        document = window.sample_copy(self.dir, "Typed.tarsin")
        original = paragraphs_of_package(document)
        run = self.run_ = window.Tarsin(document, self.home)

        set_layout("us")
        window.remember_us_keycodes()
        for step in ENGLISH_SESSION:
            if step[0] == "type":
                type_text(run, step[1])
            else:
                press(run, *step[1:])
        set_layout("il")
        window.press_keycodes(run, HEBREW_KEYS)
        set_layout("us")
        press(run, "Return")
        set_layout("ara")
        window.press_keycodes(run, ARABIC_KEYS)
        set_layout("us")

        # The screens of the typing itself, before the save redraws anything:
        # each keystroke drew only what it changed. They are taken once the
        # window has drawn the last key and stands still; taken a tenth of a
        # second apart, some catch the caret and some do not.
        run.wait_until_still()
        typed_shots = []
        for _ in range(8):
            typed_shots.append(window.screenshot())
            time.sleep(0.1)

        window.saved_by(document, lambda: press(run, "ctrl+s"))
        saved = paragraphs_of_package(document)
        self.assertEqual(saved[:4], EXPECTED)
        # Nothing else of the document changed.
        self.assertEqual(saved[4:], original[1:])

        # The page on the screen is the saved document's first page, drawn
        # as an unfocused pane draws it; only the caret may differ, and it
        # blinks: over two seconds some screens show it and some do not.
        reference = window.preview_pages(document, self.dir)[0]
        for shot in typed_shots:
            pages = window.find_pages(shot, run)
            self.assertTrue(pages, "no page on the screen while typing")
            ok, caret = self.caret_only(shot, run, pages[0], reference)
            if not ok:
                shot.save(os.path.join(window.tempfile.gettempdir(), "tarsin-typed-screen.png"))
                reference.save(os.path.join(window.tempfile.gettempdir(), "tarsin-typed-preview.png"))
            self.assertTrue(ok, f"after the keystrokes, pixels beyond the caret differ from the preview's page: {caret}")
        carets = []
        deadline = time.time() + 2
        while time.time() < deadline:
            shot = window.screenshot()
            pages = window.find_pages(shot, run)
            self.assertTrue(pages, "no page on the screen")
            self.assertEqual(pages[0][2], reference.width)
            ok, caret = self.caret_only(shot, run, pages[0], reference)
            if not ok:
                shot.save(os.path.join(window.tempfile.gettempdir(), "tarsin-typed-screen.png"))
                reference.save(os.path.join(window.tempfile.gettempdir(), "tarsin-typed-preview.png"))
            self.assertTrue(ok, f"pixels beyond the caret differ from the preview's page: {caret}")
            carets.append(caret)
            time.sleep(0.1)
        shown = [c for c in carets if c is not None]
        self.assertTrue(shown, "the caret never showed")
        self.assertLess(len(shown), len(carets), "the caret never blinked off")
        # It stays where the typing left it.
        self.assertEqual(len(set(shown)), 1, f"the caret moved: {set(shown)}")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
