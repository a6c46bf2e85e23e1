#!/usr/bin/python3
"""A person's session on a new document, from the welcome window to closing
it with unsaved work, every key through the X server under openbox.

English typed with xdotool, Hebrew and Arabic on their keyboard layouts;
the caret moved with Home and End; a menu of the bar opened by Alt and its
letter and dismissed with Escape, and typing on after it; the document saved
by Control+S into a path typed in the save panel; a word selected with Shift
and the arrows made bold by Control+B, that undone by Control+Z and redone
by Control+Shift+Z; more typed, then Control+W asks about the unsaved work
and its Save keeps it. After every step the pages' text read over the
accessibility bus (and, once the document has a file, the package saved by
Control+S) must be what the person typed so far, the caret where the keys
put it. The settings keep the undo history across saves, so that a save
between the steps leaves Control+Z its steps.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import subprocess
import sys
import time
import types
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import tarsin_window_test as window  # noqa: E402
from tarsin_arabic_joining_test import first_paragraph  # noqa: E402
from tarsin_session_test import on_layout  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

WELCOME_SIZE = (720, 440)
# Hebrew layout: a ש, k ל, u ו, o ם.  Arabic layout: s س, g ل, h ا, l م.
HEBREW_KEYS, HEBREW = "akuo", "שלום"
ARABIC_KEYS, ARABIC = "sghl", "سلام"
# The mark that ends the main text, read as its last character.
END = "\x03"


class MixedSessionTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        subprocess.run(["setxkbmap", "us"], check=True)
        window.remember_us_keycodes()
        self.home = os.path.join(self.dir, "home")
        window.hide_palettes(home=self.home)
        # After the palettes' settings, which write the same file.
        with open(os.path.join(self.home, "com.vindar.tarsin", "com.vindar.tarsin.ini"), "a") as f:
            f.write('VXClearsUndoWhenSaving="false"\n')
        self.process = None

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        super().tearDown()

    # ---- the program's windows ----

    def new_document_window(self):
        """tarsin started without a document: the welcome window, whose
        marked button Return presses, gives an untitled document's window."""
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(self.home),
                   XDG_DATA_HOME=window.data_home())
        self.process = subprocess.Popen([window.TARSIN], env=env)
        welcome = window.wait_for(lambda: [w for w in window.program_windows(self.process.pid)
                                           if self.size_of(w) == WELCOME_SIZE], "the welcome window")[0]
        xdotool("windowfocus", "--sync", welcome)
        xdotool("key", "Return")
        found = window.wait_for(lambda: [w for w in window.program_windows(self.process.pid)
                                         if "Untitled" in self.name_of(w)], "the untitled document's window")
        self.assertEqual(len(found), 1)
        return found[0]

    @staticmethod
    def size_of(window_id):
        try:
            values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window_id).split())
        except subprocess.CalledProcessError:
            return None
        return int(values["WIDTH"]), int(values["HEIGHT"])

    @staticmethod
    def name_of(window_id):
        try:
            return xdotool("getwindowname", window_id).strip()
        except subprocess.CalledProcessError:
            return ""

    def window_over(self, what):
        """The window the program shows over the document's (a panel, a
        question): one still there half a second after it came, focused."""
        def shown():
            over = [w for w in window.program_windows(self.process.pid) if w != self.window]
            if not over:
                return None
            time.sleep(0.5)
            still = [w for w in window.program_windows(self.process.pid) if w in over]
            return still or None
        found = window.wait_for(shown, what)[0]
        xdotool("windowfocus", "--sync", found)
        return found

    # ---- what the person does ----

    def keys(self, *names):
        for name in names:
            xdotool("key", "--clearmodifiers", name)
            time.sleep(0.1)

    def typed(self, text):
        xdotool("type", "--delay", "80", text)

    def on_layout(self, layout, letters):
        """The keys that carry the letters on the US layout, then a space,
        with the keyboard on the other script's layout."""
        count = self.text.characterCount

        def press():
            window.press_keycodes(self.run, letters, pause=0.08)
            self.keys("space")
            # Every key handled before the layout goes back.
            window.wait_for(lambda: self.text.characterCount == count + len(letters) + 1,
                            f"the letters typed on the {layout} layout")
        on_layout(layout, press)

    def menu_dismissed(self, key):
        """The menu of the key opened and, once it shows, dismissed by
        Escape; back when it has gone."""
        before = window.shown_windows()
        window.open_menu(key)
        self.keys("Escape")
        window.wait_for(lambda: window.shown_windows() <= before, f"the menu of {key} to close")

    def save(self):
        window.saved_by(self.document, lambda: self.keys("ctrl+s"))

    # ---- judging ----

    def assert_reads(self, what, expected, caret):
        """The pages' text as a screen reader reads it, and the caret, once
        the keys pressed so far have been handled."""
        def reads():
            return self.text.getText(0, -1) == expected + END and self.text.caretOffset == caret
        try:
            window.wait_for(reads, what, timeout=30)
        except AssertionError:
            self.assertEqual((self.text.getText(0, -1), self.text.caretOffset), (expected + END, caret), what)

    def assert_saved(self, what, expected, bold="", save=True):
        """Saved by the key (unless it just was): the package's text is the
        typed text, the bold characters the ones named."""
        if save:
            self.save()
        characters = first_paragraph(self.document)
        self.assertEqual("".join(c for c, _ in characters), expected, what)
        self.assertEqual("".join(c for c, b in characters if b), bold, f"{what}: the bold characters")

    def test_a_session_on_a_new_document_from_typing_to_closing_with_unsaved_work(self):
        self.window = self.new_document_window()
        # What the helpers that press keys by code need of a run.
        self.run = types.SimpleNamespace(window=self.window)
        xdotool("windowfocus", "--sync", self.window)
        self.text = bus.text_area_of(self.process.pid)
        self.assert_reads("a new document", "", 0)

        self.typed("one two ")
        self.assert_reads("English typed", "one two ", 8)
        self.on_layout("il", HEBREW_KEYS)
        self.assert_reads("Hebrew typed on its layout", f"one two {HEBREW} ", 13)
        self.on_layout("ara", ARABIC_KEYS)
        line = f"one two {HEBREW} {ARABIC} "
        self.assert_reads("Arabic typed on its layout", line, 18)

        self.keys("Home")
        self.typed("zero ")
        line = "zero " + line
        self.assert_reads("Home, typed", line, 5)
        self.menu_dismissed("alt+e")
        self.typed("big ")
        line = line[:5] + "big " + line[5:]
        self.assert_reads("the Edit menu opened by Alt+E and dismissed, typed", line, 9)
        self.keys("End")
        self.typed("end")
        line += "end"
        self.assert_reads("End, typed", line, len(line))

        # The first save asks where: the path typed in the panel.
        self.document = os.path.join(self.dir, "Session.tarsin")
        self.keys("ctrl+s")
        self.window_over("the save panel")
        self.keys("ctrl+a")
        xdotool("type", "--delay", "20", self.document)
        self.keys("Return")
        window.wait_for(lambda: os.path.exists(self.document) and
                        "Session" in self.name_of(self.window), "the package saved and the window named after it")
        xdotool("windowfocus", "--sync", self.window)
        self.assert_reads("saved into the path chosen", line, len(line))
        self.assert_saved("saved into the path chosen", line, save=False)

        self.keys("Home", *["shift+Right"] * 4)
        window.wait_for(lambda: bus.selection(self.text) == (0, 4), "the first word selected by Shift+Right")
        self.keys("ctrl+b")
        self.assert_saved("the first word selected by Shift+Right, Control+B", line, bold="zero")
        self.keys("ctrl+z")
        self.assert_saved("Control+Z", line)
        self.keys("ctrl+shift+z")
        self.assert_saved("Control+Shift+Z", line, bold="zero")

        self.keys("Right")
        self.assert_reads("Right: the selection's end", line, 4)
        self.menu_dismissed("alt+v")
        self.keys("End", "space")
        self.on_layout("il", HEBREW_KEYS)
        line += f" {HEBREW} "
        self.assert_reads("the View menu opened and dismissed, End, Hebrew typed", line, len(line))

        # Control+W with that unsaved: the question, and its Save (the
        # marked button) keeps it in the package.
        saved = first_paragraph(self.document)
        self.keys("ctrl+w")
        self.window_over("the question about the unsaved work")
        self.assertEqual(first_paragraph(self.document), saved, "the question wrote before its answer")
        self.keys("Return")
        self.assertEqual(self.process.wait(timeout=window.PATIENCE), 0, "the program did not end cleanly")
        characters = first_paragraph(self.document)
        self.assertEqual("".join(c for c, _ in characters), line, "what was typed before Control+W")
        self.assertEqual("".join(c for c, b in characters if b), "zero", "the bold kept")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
