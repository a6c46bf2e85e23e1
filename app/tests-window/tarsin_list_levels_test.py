#!/usr/bin/python3
"""The list level shortcuts of the Format menu in tarsin's window, under
openbox: a list typed by keys into the sample, its items' levels raised and
lowered by Control+] and Control+[, the Format menu opened by its key and
dismissed, and the shortcut pressed again. Each step is judged by the list
levels of the package Control+S saves.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. Every key goes through the X server.
"""
import os
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402


def levels(path):
    """The list level of each paragraph of the main text, in order, with
    its text (0 outside a list)."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return [("".join(p.itertext()), int(p.get("list-level", "0"))) for p in root.find(".//document-text").iter("p")]


class ListLevelsTest(window.ManagedWindowTest, window.SampleWindowTest):
    def setUp(self):
        os.environ["LANG"] = "en_US.UTF-8"
        window.remember_us_keycodes()
        super().setUp()
        self.original = levels(self.document)

    def keys(self, *names):
        xdotool("windowfocus", "--sync", self.run_.window)
        for name in names:
            xdotool("key", "--clearmodifiers", name)

    def wait_for_menu(self, before, timeout=window.PATIENCE):
        """Waits until more than the caret changed on the screen: the menu
        pulled down."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            changed = ImageChops.difference(window.screenshot(), before).getbbox()
            if changed and not window.is_caret_box(changed):
                return
            time.sleep(0.2)
        self.fail("the Format menu did not open")

    def saved(self):
        """The first paragraphs' texts and levels in the saved package."""
        window.save_by_key(self.run_, self.document)
        return levels(self.document)[:3]

    def test_level_shortcuts_move_the_item_at_the_caret_before_and_after_the_format_menu(self):
        title = self.original[0][0]
        # A paragraph of its own before the title, made an item of a list by
        # the shortcut; Return goes on with the list.
        self.keys("Return", "Up")
        window.press_keycodes(self.run_, "alpha")
        self.keys("ctrl+bracketright")
        self.assertEqual(self.saved(), [("alpha", 1), (title, 0), self.original[1]])
        self.keys("Return")
        window.press_keycodes(self.run_, "beta")
        self.assertEqual(self.saved(), [("alpha", 1), ("beta", 1), (title, 0)])

        # In and out again, the item at the caret only.
        self.keys("ctrl+bracketright")
        self.assertEqual(self.saved(), [("alpha", 1), ("beta", 2), (title, 0)])
        self.keys("ctrl+bracketright")
        self.assertEqual(self.saved(), [("alpha", 1), ("beta", 3), (title, 0)])
        self.keys("ctrl+bracketleft")
        self.assertEqual(self.saved(), [("alpha", 1), ("beta", 2), (title, 0)])

        # The Format menu opened by its key, into the List submenu, and
        # dismissed: nothing changes and the shortcuts still reach the text.
        before = self.run_.wait_until_still()
        shown = window.shown_windows()
        self.keys("alt+m")
        self.wait_for_menu(before)
        # Escape once the submenu shows, the keys after once both menus
        # went: sent before, they go to the window under them.
        self.keys("Right")
        menus = window.wait_for(lambda: (lambda new: new if len(new) >= 2 else None)(window.shown_windows() - shown),
                                "the List submenu")
        self.keys("Escape", "Escape")
        window.windows_gone(menus, "the menus to close")
        window.wait_for_keyboard(self.run_.window)
        self.assertEqual(self.saved(), [("alpha", 1), ("beta", 2), (title, 0)])
        self.keys("ctrl+bracketleft")
        self.assertEqual(self.saved(), [("alpha", 1), ("beta", 1), (title, 0)])
        self.keys("ctrl+bracketright")
        self.assertEqual(self.saved(), [("alpha", 1), ("beta", 2), (title, 0)])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
