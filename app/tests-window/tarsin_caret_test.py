#!/usr/bin/python3
"""The caret in tarsin's window under a real X server with a window manager,
moved and typed at as a person does.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares; openbox manages the window. Each session opens a copy of
a small document (three English paragraphs, a Hebrew and an Arabic one)
and plays keys through xdotool: typing, arrows, Shift with the arrows,
Home, End, Control+Home, Down. Every character typed must land where the
caret was drawn just before: the pixels the keystroke changes begin at the
caret's bar, on its line. At the session's end the document is saved with
Control+S and its paragraphs must hold exactly the session's text. A seeded
random session of the same keys checks the caret before every letter it
types.
"""
import os
import random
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

ENGLISH = ["one two three", "four five six", "seven"]
HEBREW = "עמוד זה כתוב בעברית"
ARABIC = "يُكتب النص العربي من اليمين إلى اليسار، مثل العبرية."
PARAGRAPHS = ENGLISH + [HEBREW, ARABIC]

# Each session: its keys ("type:" letters, or xdotool key names), the
# paragraphs the saved document must hold after them (None: the English ones
# took the letters typed, the others are as they were), and whether each
# letter is typed at a caret in left-to-right text, so that it must begin at
# the caret's bar (over a selection or in right-to-left text the saved text
# alone judges).
SESSIONS = [
    ("typed at a line's end, then down from the document's start",
     ["ctrl+Home", "shift+Right", "shift+Right", "shift+Right", "End", "type:X", "ctrl+Home", "Down", "type:1"],
     ["one two threeX", "1four five six", "seven"], True),
    ("typed at a line's start, then down and up",
     ["ctrl+Home", "type:ABCDE", "Down", "type:2", "Up", "type:3"],
     None, True),
    ("end of a line, then down twice",
     ["ctrl+Home", "End", "Down", "type:4", "Down", "type:5"],
     None, True),
    ("a selection moved from by Home, End and Control+Home",
     ["ctrl+Home", "Right", "Right", "Right", "Right", "shift+Right", "shift+Right", "shift+Right", "End", "type:E",
      "shift+Left", "shift+Left", "Home", "type:H", "Down", "shift+Right", "ctrl+Home", "type:S"],
     ["SHone two threeE", "four five six", "seven"], False),
    ("Home and End in the Hebrew line go to its logical start and end",
     ["ctrl+Home", "Down", "Down", "Down", "End", "type:e", "Home", "type:s"],
     ["one two three", "four five six", "seven", "s" + HEBREW + "e"], False),
    ("Home and End in a left-to-right line that begins with Arabic go to its logical start and end",
     ["ctrl+Home", "Down", "Down", "End", "shift+Home", "type:مرحبا", "Home", "type:s", "End", "type:e"],
     ["one two three", "four five six", "sمرحباe"], False),
    ("Shift with the arrows in the Arabic line takes one letter a press",
     ["ctrl+End", "Right", "shift+Right", "shift+Right", "shift+Right", "type:q"],
     ["one two three", "four five six", "seven", HEBREW, "يُكتب النص العربي من اليمين إلى اليسار، مثل العبq."], False),
    ("typed on the first line, then Shift with the arrows in the Arabic line",
     ["ctrl+Home", "type:xy", "ctrl+End", "Right", "shift+Right", "shift+Right", "shift+Right", "shift+Right",
      "shift+Right", "type:w"],
     ["xyone two three", "four five six", "seven", HEBREW, "يُكتب النص العربي من اليمين إلى اليسار، مثل الw."], False),
]


def make_document(path):
    """The sample's package with its text replaced by the paragraphs."""
    source = window.sample_path()
    with zipfile.ZipFile(source) as package:
        entries = {name: package.read(name) for name in package.namelist()}
    main = entries["main.xml"].decode()
    opening = "<section style='ss-0' column-order='ltr'>"
    start = main.index(opening) + len(opening)
    end = main.index("</section>", start)
    body = ""
    for text in PARAGRAPHS:
        direction = "rtl" if any(ord(c) >= 0x590 for c in text) else "ltr"
        body += f"<p style='ps-0' dir='{direction}'><c style='cs-0' lang='tl-0'>{text}</c></p>"
    entries["main.xml"] = (main[:start] + body + main[end:]).encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries.items():
            package.writestr(name, data)


def paragraphs_of_package(path):
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return ["".join(p.itertext()) for p in root.find(".//document-text").iter("p")]


class CaretTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manager = window.start_window_manager("--sm-disable")
        subprocess.run(["setxkbmap", "us"], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.manager.terminate()
        cls.manager.wait()

    def setUp(self):
        self.dir = window.tempfile.mkdtemp()
        self.home = os.path.join(self.dir, "home")
        self.document = os.path.join(self.dir, "Caret.tarsin")
        make_document(self.document)
        # The screen is compared as a whole: the statistics palette, which
        # counts as the person types, stays hidden.
        window.hide_palettes(self.home)
        self.run_ = window.Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        shutil.rmtree(self.dir)

    def press(self, key):
        window.press_keys(self.run_.window, key)

    def settled(self):
        """A screen once the keystroke's drawing is done (the caret may
        blink)."""
        return self.run_.wait_until_still()

    def caret_box(self):
        """The box of the blinking caret: the part of the screen that differs
        between two screens a blink apart."""
        deadline = time.time() + window.PATIENCE
        last = window.screenshot()
        while time.time() < deadline:
            time.sleep(0.12)
            shot = window.screenshot()
            changed = ImageChops.difference(shot, last).getbbox()
            if changed is not None and window.is_caret_box(changed):
                return changed, (shot if window.caret_is_drawn(shot, last, changed) else last)
            last = shot
        return None, last

    def type_where_the_caret_is(self, letters, note):
        """Types the letters; the first must change the screen from the
        caret's bar on, on the caret's line."""
        caret, before = self.caret_box()
        self.assertIsNotNone(caret, f"{note}: no caret blinks before typing {letters!r}")
        window.type_keys(self.run_.window, letters[0], delay=80)
        after = self.settled()
        changed = ImageChops.difference(after, before).getbbox()
        self.assertIsNotNone(changed, f"{note}: typing {letters[0]!r} drew nothing")
        # Left to right text: the letter begins where the bar stood and the
        # rest of its line moves on; nothing above or below the line changes.
        self.assertLessEqual(abs(changed[0] - caret[0]), 3,
                             f"{note}: {letters[0]!r} typed at x {changed[0]}, the caret drawn at x {caret[0]}")
        self.assertLessEqual(abs(changed[1] - caret[1]), 3,
                             f"{note}: {letters[0]!r} typed on another line ({changed}) than the caret's ({caret})")
        self.assertLessEqual(changed[3] - changed[1], caret[3] - caret[1] + 4,
                             f"{note}: typing {letters[0]!r} changed more than the caret's line: {changed}")
        if len(letters) > 1:
            window.type_keys(self.run_.window, letters[1:], delay=80)
            self.settled()

    def save(self):
        window.saved_by(self.document, lambda: self.press("ctrl+s"))
        return paragraphs_of_package(self.document)

    def play(self, keys, note):
        for i, key in enumerate(keys):
            step = f"{note}, step {i} ({key})"
            if key.startswith("type:"):
                if self.typing_at_caret:
                    self.type_where_the_caret_is(key[5:], step)
                else:
                    window.type_keys(self.run_.window, key[5:], delay=80)
                    self.settled()
            else:
                self.press(key)
                self.settled()

    def test_sessions_type_where_the_caret_is_drawn_and_save_that_text(self):
        for name, keys, expected, at_caret in SESSIONS:
            with self.subTest(session=name):
                self.run_.close()
                make_document(self.document)
                self.run_ = window.Tarsin(self.document, self.home)
                self.typing_at_caret = at_caret
                self.play(keys, name)
                saved = self.save()
                if expected is not None:
                    self.assertEqual(saved, expected + PARAGRAPHS[len(expected):], name)
                else:
                    # Only the English paragraphs took letters, each where
                    # the caret was drawn (checked as they were typed).
                    self.assertEqual(saved[3:], PARAGRAPHS[3:], name)
                    typed = [k[5:] for k in keys if k.startswith("type:")]
                    self.assertEqual(sum(len(p) for p in saved[:3]),
                                     sum(len(p) for p in ENGLISH) + sum(len(t) for t in typed), name)

    def test_a_seeded_random_session_types_where_the_caret_is_drawn(self):
        seed = int(os.environ.get("TARSIN_TEST_SEED", "71"))
        rng = random.Random(seed)
        # Moves that keep the caret in the three English lines: Down is left
        # out where it would go on into the Hebrew one.
        keys, line = ["ctrl+Home"], 0
        for _ in range(24):
            key = rng.choice(["Up", "Down", "Down", "Home", "End", "ctrl+Home", "type:a", "type:bc", "type:d e"])
            if key == "Down" and line >= 2:
                continue
            line = 0 if key == "ctrl+Home" else max(0, line - 1) if key == "Up" else line + (key == "Down")
            keys.append(key)
        self.typing_at_caret = True
        self.play(keys, f"seed {seed} (replay with TARSIN_TEST_SEED={seed})")
        saved = self.save()
        self.assertEqual(saved[3:], PARAGRAPHS[3:])
        typed = "".join(k[5:] for k in keys if k.startswith("type:"))
        self.assertEqual(sum(len(p) for p in saved[:3]), sum(len(p) for p in ENGLISH) + len(typed))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
