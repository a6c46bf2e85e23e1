#!/usr/bin/python3
"""The style-sets window as a person uses it under a real X server.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder. The test has a data and a
configuration folder of its own. The window is opened from the Edit menu
by its underlined letters; a set is added, a character style added to it
and named by typing, and the session saved. After a restart on the same
folders a new session opens on the document's own set (listed after the
library's); the library's set, the first row, is chosen and duplicated: the
copy can only hold the typed name if the restart read it back. Judged by the
library's files. A new style's shortcut, chosen in the pop-up under the
character styles by a click and the menu's keys, is saved with its set.
"""
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

SIZE = (780, 600)
STYLE_NAME = "Marginalia"
# Controls of the window, from its bottom left corner (x, y, width, height).
ADD_SET = (20, 88, 30, 24)
DUPLICATE_SET = (55, 88, 85, 24)
FIRST_SET_ROW = (20, 544, 180, 16)
ADD_CHARACTER_STYLE = (220, 434, 30, 24)
# Under the character styles' list: the selected style's shortcut.
CHARACTER_SHORTCUT = (220, 462, 170, 24)
SAVE = (675, 14, 85, 24)


def style_sets_window(run, timeout=window.PATIENCE):
    """The id and top left corner of the program's style-sets window."""
    return window.window_and_corner_of_size(run, SIZE, timeout)


class StyleSetsWindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.home = os.path.join(self.dir, "config")
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.library = os.path.join(self.dir, "data", "tarsin", "Library", "Style Sets", "version.8")
        self.document = window.sample_copy(self.dir, "Styles.tarsin")
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def open_style_sets(self):
        run = self.run_ = window.Tarsin(self.document, self.home)
        xdotool("windowfocus", "--sync", run.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        found, origin = style_sets_window(run)
        self.assertIsNotNone(found, "Edit > Edit Style Sets showed no window")
        xdotool("windowfocus", "--sync", found)
        # Clicks land on its buttons once it has drawn them.
        window.still_region((origin[0], origin[1], origin[0] + SIZE[0], origin[1] + SIZE[1]))
        return run, found, origin

    def sets_holding(self, text):
        """The set packages of the library whose files hold the text."""
        holding = []
        for name in sorted(os.listdir(self.library)) if os.path.isdir(self.library) else []:
            for folder, _, files in os.walk(os.path.join(self.library, name)):
                for file in files:
                    with open(os.path.join(folder, file), "rb") as f:
                        if text.encode() in f.read():
                            holding.append(name)
        return sorted(set(holding))

    def save_session(self, origin, holding):
        """Clicks Save; back once that many sets of the library hold the
        style typed."""
        window.click_in_window(origin, SIZE, SAVE, pause=0)
        window.wait_for(lambda: len(self.sets_holding(STYLE_NAME)) == holding,
                        f"{holding} saved sets holding {STYLE_NAME} (now {os.listdir(self.library)})")

    def test_a_style_named_by_typing_is_kept_across_a_restart(self):
        run, found, origin = self.open_style_sets()
        box = (origin[0], origin[1], origin[0] + SIZE[0], origin[1] + SIZE[1])
        before = window.screenshot().crop(box)
        window.click_in_window(origin, SIZE, ADD_SET, pause=0)
        before = window.region_changed(box, before, "the new set's row")
        # A new style's name is open for typing once its row shows.
        window.click_in_window(origin, SIZE, ADD_CHARACTER_STYLE, pause=0)
        window.region_changed(box, before, "the new style's row")
        window.press_keys(found, "ctrl+a")
        window.type_keys(found, STYLE_NAME, delay=60)
        window.press_keys(found, "Return")
        self.save_session(origin, 1)
        run.close()
        self.run_ = None

        run, found, origin = self.open_style_sets()
        window.click_in_window(origin, SIZE, FIRST_SET_ROW, pause=0)
        window.click_in_window(origin, SIZE, DUPLICATE_SET, pause=0)
        self.save_session(origin, 2)

    def test_a_styles_shortcut_chosen_in_its_popup_is_saved_with_its_set(self):
        run, found, origin = self.open_style_sets()
        box = (origin[0], origin[1], origin[0] + SIZE[0], origin[1] + SIZE[1])
        before = window.screenshot().crop(box)
        window.click_in_window(origin, SIZE, ADD_SET, pause=0)
        before = window.region_changed(box, before, "the new set's row")
        window.click_in_window(origin, SIZE, ADD_CHARACTER_STYLE, pause=0)
        before = window.region_changed(box, before, "the new style's row")
        xdotool("key", "--window", found, "--clearmodifiers", "ctrl+a")
        xdotool("type", "--window", found, "--delay", "60", STYLE_NAME)
        xdotool("key", "--window", found, "Return")
        # The new style's pop-up shows "-"; its menu opens on it, and three
        # down is Ctrl+3.
        window.still_region(box)
        before = window.screenshot().crop(box)
        window.click_in_window(origin, SIZE, CHARACTER_SHORTCUT, opens=True)
        for key in ("Down", "Down", "Down", "Return"):
            xdotool("key", "--clearmodifiers", "--delay", "80", key)
        window.region_changed(box, before, "the pop-up to show the shortcut chosen")
        self.save_session(origin, 1)
        self.assertEqual(self.shortcuts_after(STYLE_NAME), ["3"])

    def shortcuts_after(self, name):
        """The shortcut each style so named has in the library's files
        (its shortcut element follows its name), "" for none."""
        found = []
        for folder, _, files in os.walk(self.library):
            for file in files:
                with open(os.path.join(folder, file), "rb") as f:
                    data = f.read().decode("utf-8", "replace")
                found += [m.group(1) or "" for m in
                          re.finditer(r">" + re.escape(name) + r"</[^>]+>\s*<shortcut(?:/>|>([^<]*)</shortcut>)", data)]
        return found


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1])
