#!/usr/bin/python3
"""A document given another style set as a person does it under a real X
server: the library gets a copy of the sample's own set (Edit ▸ Edit Style
Sets, the set duplicated and saved); the style-set pop-up of the bottom bar
is pressed with the pointer and the library's set picked by the arrow keys; the
question how to match the styles comes up and is cancelled by Escape, then,
picked again, answered by Return. Control+S saves a package that names the
library's set and keeps the text; Control+Z and another save bring back
the sample's own set.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares.
"""
import os
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import BOTTOM_BAR_HEIGHT, Tarsin, xdotool  # noqa: E402

STYLE_SETS_SIZE = (780, 600)
# The style-sets window's controls, from its bottom left corner.
FIRST_SET_ROW = (20, 544, 180, 16)
DUPLICATE_SET = (55, 88, 85, 24)
SAVE = (675, 14, 85, 24)
SHEET_SIZE = (460, 190)
OWN_SET = ("Sample Styles", "tarsin-sample-styles")

# The bottom bar's widths: the fixed buttons, the page status at its
# widest, the style-set pop-up and the style well at their widest.
FIXED = 7 * 30 + 100 + 2 * BOTTOM_BAR_HEIGHT
STATUS = 280
POPUP = 140
WELL = 220


def popup_centre(geometry):
    """The middle of the style-set pop-up, which stands just before the
    style well at the bar's trailing end."""
    x0, y0, w, h = geometry
    rest = w - FIXED - min(STATUS, max(0, w - FIXED - 30))
    well = min(WELL, rest - POPUP)
    assert well >= 80, f"a window {w} wide has no room for the pop-up"
    return x0 + w - well - POPUP // 2, y0 + h - BOTTOM_BAR_HEIGHT // 2


def style_set_of(styles):
    return styles.findtext("name"), styles.findtext("unique-id")


def saved_style_set(path):
    """The name and identifier of the style set a saved package names."""
    with zipfile.ZipFile(path) as package:
        return style_set_of(ElementTree.fromstring(package.read("main.xml")).find(".//style-set"))


def library_style_sets(library):
    """The names and identifiers of the sets the library's files hold."""
    found = []
    for folder, _, files in os.walk(library):
        for file in files:
            if file.endswith(".xml"):
                with open(os.path.join(folder, file), "rb") as f:
                    # A style-set file's root object is the set.
                    found.append(style_set_of(ElementTree.fromstring(f.read()).find("root")))
    return found


def pick_the_library_set(run):
    """Presses the pop-up, whose menu opens on the document's own set
    (listed after the library's one), and takes the set above it; answers
    the question how to match the styles that comes up, and its corner,
    once it has the keyboard."""
    xdotool("windowfocus", "--sync", run.window)
    x, y = popup_centre(run.geometry())
    xdotool("mousemove", "--sync", str(x), str(y))
    # Keys pressed before the menu shows go to the window under it.
    menu = window.windows_after(lambda: xdotool("click", "1"), "the style-set pop-up's menu")
    xdotool("key", "--clearmodifiers", "Up", "Return")
    window.windows_gone(menu, "the style-set pop-up's menu to close")
    found, corner = window.window_and_corner_of_size(run, SHEET_SIZE)
    assert found is not None, "picking another set asked nothing"
    xdotool("windowfocus", "--sync", found)
    window.wait_for_keyboard(found, "the keyboard in the question")
    return found, corner


class StyleSetSwitchTest(window.FolderTest):
    def setUp(self):
        super().setUp()
        home = os.path.join(self.dir, "home")
        # Undo reaches back over a save, as the preference allows.
        folder = os.path.join(home, "com.vindar.tarsin")
        os.makedirs(folder)
        with open(os.path.join(folder, "com.vindar.tarsin.ini"), "w", encoding="utf-8") as f:
            f.write('[General]\nVXClearsUndoWhenSaving="false"\n')
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.library = os.path.join(self.dir, "data", "tarsin", "Library", "Style Sets", "version.8")
        self.document = window.sample_copy(self.dir, "Switch.tarsin")
        self.text = window.main_text(self.document)
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def gone(self, size, timeout=window.PATIENCE):
        """Whether the program's window of the size is gone within the time."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if window.window_and_corner_of_size(self.run_, size, timeout=0.05)[0] is None:
                return True
            time.sleep(0.2)
        return False

    def copy_own_set_into_the_library(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        found, origin = window.dialog_of_size(self.run_, STYLE_SETS_SIZE)
        self.assertIsNotNone(found, "Edit > Edit Style Sets showed no window")
        # With an empty library the document's own set is the only row.
        # The clicks reach the window in their order.
        window.click_in_window(origin, STYLE_SETS_SIZE, FIRST_SET_ROW, pause=0)
        window.click_in_window(origin, STYLE_SETS_SIZE, DUPLICATE_SET, pause=0)
        window.click_in_window(origin, STYLE_SETS_SIZE, SAVE, pause=0)
        window.wait_for(lambda: os.path.isdir(self.library) and os.listdir(self.library), "a set in the library")
        self.assertTrue(self.gone(STYLE_SETS_SIZE), "Save left the style-sets window open")
        sets = library_style_sets(self.library)
        self.assertEqual(len(sets), 1, sets)
        self.library_set = sets[0]

    def answer(self, key):
        xdotool("key", "--clearmodifiers", key)
        self.assertTrue(self.gone(SHEET_SIZE), f"{key} left the question open")

    def test_a_set_picked_in_the_bottom_bar_is_saved_with_the_text_and_undone(self):
        self.copy_own_set_into_the_library()

        # Cancelled: the pop-up shows the document's own set again, so the
        # same keys reach the copy once more.
        pick_the_library_set(self.run_)
        self.answer("Escape")
        pick_the_library_set(self.run_)
        self.answer("Return")

        window.save_by_key(self.run_, self.document)
        name, identifier = saved_style_set(self.document)
        self.assertEqual((name, identifier), self.library_set)
        self.assertNotEqual(identifier, OWN_SET[1])
        self.assertEqual(window.main_text(self.document), self.text)

        # One undo takes the whole switch back.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+z")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(saved_style_set(self.document), OWN_SET)
        self.assertEqual(window.main_text(self.document), self.text)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
