#!/usr/bin/python3
"""The open document's file written by another program, under a real X
server with openbox, as a person meets it: a document with nothing unsaved
shows the other program's version by itself; one with unsaved work asks,
and Keep My Changes (Return) keeps every letter typed, also through the
save that follows (which asks before writing over the other version),
while Reload Document (Alt+R) shows the other version. Each step is
checked: the screen changed, the question came or did not, and the
document's file holds what a person typed after it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares.
"""
import os
import shutil
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import main_text, xdotool  # noqa: E402

TITLE = "Tarsin sample document"


def write_as_another_program(path, title):
    """The sample with its first line made the title, written beside the
    file and renamed over it, as an editor saves."""
    with zipfile.ZipFile(window.sample_path()) as source:
        items = [(item, source.read(item.filename)) for item in source.infolist()]
    partial = path + ".partial"
    with zipfile.ZipFile(partial, "w") as target:
        for item, data in items:
            if item.filename == "main.xml":
                data = data.decode("utf-8").replace(TITLE, title, 1).encode("utf-8")
            target.writestr(item, data)
    os.replace(partial, path)


def saved_text(path):
    """The main text of the file, or None while it is being replaced."""
    try:
        return main_text(path)
    except (OSError, KeyError, zipfile.BadZipFile):
        return None


class OutsideChangeTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.saved_environment = dict(os.environ)
        # No autosave or backup beat during the session: only the person's
        # saves and the other program write the file.
        os.environ["TARSIN_SAFETY_TIMER_SECONDS"] = "3600"
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.path = window.sample_copy(self.dir, "Shared.tarsin")
        self.run_ = window.Tarsin(self.path, os.path.join(self.dir, "home"))

    def tearDown(self):
        self.run_.close()
        os.environ.clear()
        os.environ.update(self.saved_environment)
        super().tearDown()

    def windows_over(self):
        return [w for w in window.program_windows(self.run_.process.pid) if w != self.run_.window]

    def question(self, what):
        """The alert over the window, once it has the keyboard."""
        found = window.wait_for(self.windows_over, what)[0]
        window.wait_for_keyboard(found, f"the keyboard in {what}")
        return found

    def answered(self, question, key):
        xdotool("key", "--clearmodifiers", key)
        window.windows_gone([question], "the question to go")
        self.assertEqual(self.windows_over(), [], "another question followed")

    def type(self, letters):
        xdotool("windowfocus", "--sync", self.run_.window)
        window.wait_for_keyboard(self.run_.window)
        xdotool("type", "--delay", "60", letters)
        self.run_.wait_until_still()

    def save(self, expected_start, asks=False):
        """Control+S; with asks, the save's question is answered Save
        Anyway (Return). Back once the file starts with what is expected."""
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+s")
        if asks:
            self.answered(self.question("the question before writing over their version"), "Return")
        window.wait_for(lambda: (saved_text(self.path) or "").startswith(expected_start),
                        f"the file to start with {expected_start!r}")

    def outside_write(self, title):
        """Their version written over the file; back once the window has
        drawn something new (their version, or a question)."""
        box = window.box(self.run_.geometry())
        before = window.still_region(box)
        time.sleep(0.05)
        write_as_another_program(self.path, title)
        window.region_changed(box, before, "the window to show the change", beyond_caret=True)

    def test_their_version_is_shown_or_asked_about_and_nothing_typed_is_lost(self):
        run = self.run_
        # Nothing unsaved: their version shows by itself, asked nothing.
        self.outside_write("Their first version")
        self.assertEqual(self.windows_over(), [], "a document with nothing unsaved asked")
        self.type("A")
        self.save("ATheir first version")

        # Unsaved work, kept: the letters stand, and the save after it asks
        # before writing over their version.
        self.type("B")
        self.outside_write("Their second version")
        self.answered(self.question("the question about their version"), "Return")
        self.type("C")
        self.assertTrue(saved_text(self.path).startswith("Their second version"), "their file was written over")
        self.save("ABCTheir first version", asks=True)
        # Their version is asked about once: the save made ours the file's.
        self.type("D")
        self.save("ABCDTheir first version")

        # Unsaved work, reloaded: their version replaces it.
        self.type("lost")
        self.outside_write("Their third version")
        self.answered(self.question("the question about their version"), "alt+r")
        run.wait_until_still()
        self.type("E")
        self.save("ETheir third version")
        self.assertIsNone(run.process.poll())


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
