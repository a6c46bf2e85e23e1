#!/usr/bin/python3
"""The application's menus as a person meets them in tarsin's window, under
openbox: a session of typing, shortcuts of the Insert menu's breaks, the
Insert menu opened and dismissed, New with Default by its shortcut and the
new window closed again, each step judged by the saved package's main text
and the program's windows.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. Every key goes through the X server.
"""
import os
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

def paragraphs(path):
    """The main text's paragraphs, each with the break that ends it when
    that is a column break."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    found = []
    for element in root.find(".//document-text").iter():
        if element.tag == "p":
            found.append(["".join(element.itertext()), False])
        elif element.tag == "column-break" and found:
            found[-1][1] = True
    return [tuple(entry) for entry in found]


def visible_windows(pid):
    return window.program_windows(pid)


def wait_for(condition, what, timeout=window.PATIENCE):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError(f"never came: {what}")


class MenusTest(window.ManagedWindowTest, window.SampleWindowTest):
    def setUp(self):
        os.environ["LANG"] = "en_US.UTF-8"
        window.remember_us_keycodes()
        super().setUp()
        self.original = paragraphs(self.document)

    def saved_paragraphs(self):
        window.save_by_key(self.run_, self.document)
        return paragraphs(self.document)

    def keys(self, *names):
        xdotool("windowfocus", "--sync", self.run_.window)
        for name in names:
            xdotool("key", "--clearmodifiers", name)

    def test_a_session_of_typing_break_shortcuts_a_dismissed_menu_and_a_new_window(self):
        # Typing, then Control+Alt+K: a column break where the caret is.
        window.press_keycodes(self.run_, "ab")
        self.keys("ctrl+alt+k")
        window.press_keycodes(self.run_, "c")
        title = self.original[0][0]
        self.assertEqual(self.saved_paragraphs(), [("ab", True), ("c" + title, False)] + self.original[1:])

        # The Insert menu opened and dismissed changes nothing; typing goes
        # on where it was.
        # Escape once the menu shows, the letter once it has gone: sent
        # before, each goes to the window under it.
        xdotool("windowfocus", "--sync", self.run_.window)
        menu = window.window_after(lambda: xdotool("key", "--clearmodifiers", "alt+i"), "the Insert menu")
        xdotool("key", "--clearmodifiers", "Escape")
        window.windows_gone([menu], "the Insert menu to close")
        window.wait_for_keyboard(self.run_.window)
        window.press_keycodes(self.run_, "d")
        self.assertEqual(self.saved_paragraphs(), [("ab", True), ("cd" + title, False)] + self.original[1:])

        # Control+N: New makes a document at once (Control+Shift+N browses
        # the templates), a window of its own; Control+W closes it
        # untouched, without a question.
        pid = self.run_.process.pid
        self.keys("ctrl+n")
        made = wait_for(lambda: [w for w in visible_windows(pid) if w != self.run_.window and w not in self.run_.palettes],
                        "the new document")[0]
        self.assertIn("Untitled", xdotool("getwindowname", made))
        xdotool("windowfocus", "--sync", made)
        xdotool("key", "--clearmodifiers", "ctrl+w")
        wait_for(lambda: [w for w in visible_windows(pid) if w not in self.run_.palettes] == [self.run_.window],
                 "the new window closed")

        # Back in the document, the break's shortcut still reaches the pane.
        xdotool("windowactivate", "--sync", self.run_.window)
        self.keys("ctrl+alt+k")
        self.assertEqual(self.saved_paragraphs(),
                         [("ab", True), ("cd", True), (title, False)] + self.original[1:])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
