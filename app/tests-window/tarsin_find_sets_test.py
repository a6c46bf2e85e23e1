#!/usr/bin/python3
"""The find-set window as a person uses it under a real X server.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder. The test has a data and a
configuration folder of its own. The window is opened from the Edit menu
by its underlined letters; a set is added with the button under the set
list and named by typing and Return; a second one, whose typed name is
dropped with Escape, keeps its first name. The program is closed and
started again on the same folders: the window opened the same way lists
the named set in the row under the "Find Sets" heading, and Delete there (confirmed with
Return) removes the set's file, which only that row can have done. An
action made with the button under the action list and dragged from the
library onto a new set's row is listed in that set's file. Judged by the
library's files and the window's pixels.
"""
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

SIZE = (980, 620)
SET_NAME = "Typography"
# Controls of the window, from its bottom left corner (x, y, width, height).
ADD_SET = (4, 4, 24, 20)
# The first set's row, under the library row and the "Find Sets" heading.
FIRST_SET_ROW = (30, 502, 150, 20)
# An empty part of the action list.
ACTION_LIST = (300, 300, 20, 20)
ADD_ACTION = (204, 4, 24, 20)
# The library row, and the action list's first row.
LIBRARY_ROW = (30, 542, 150, 20)
FIRST_ACTION_ROW = (210, 540, 200, 20)


class FindSetWindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.home = os.path.join(self.dir, "config")
        self.data = os.path.join(self.dir, "data")
        os.environ["XDG_DATA_HOME"] = self.data
        self.document = window.sample_copy(self.dir, "Sets.tarsin")
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def set_files_holding(self, text):
        """The find-set files of the library that hold the text."""
        found = []
        for folder, _, files in os.walk(self.data):
            for name in files:
                if name.endswith(".nfs"):
                    with open(os.path.join(folder, name), "rb") as f:
                        if text.encode() in f.read():
                            found.append(name)
        return found

    def open_find_sets(self):
        run = self.run_ = window.Tarsin(self.document, self.home)
        xdotool("windowfocus", "--sync", run.window)
        window.open_menu("alt+e")
        xdotool("key", "i")
        found, origin = window.window_and_corner_of_size(run, SIZE)
        self.assertIsNotNone(found, "Edit > Find Sets showed no window")
        xdotool("windowfocus", "--sync", found)
        window.wait_for_keyboard(found, "the keyboard in the Find Sets window")
        # Its rows are read once it has drawn them.
        window.still_region((origin[0], origin[1], origin[0] + SIZE[0], origin[1] + SIZE[1]))
        return run, found, origin

    def row_has_ink(self, origin):
        x, y, w, h = FIRST_SET_ROW
        top = origin[1] + SIZE[1] - y - h
        colours = window.screenshot().crop((origin[0] + x, top, origin[0] + x + w, top + h)).getcolors(4096)
        return colours is not None and len(colours) > 1

    def wait_for(self, condition, timeout=window.PATIENCE):
        deadline = time.time() + timeout
        while time.time() < deadline and not condition():
            time.sleep(0.2)
        return condition()

    def test_a_set_named_by_typing_is_listed_after_a_restart(self):
        run, found, origin = self.open_find_sets()
        self.assertFalse(self.row_has_ink(origin), "a new library has no set")
        # The new set's name is open for typing at once, all of it selected:
        # the window takes the click and the keys after it in order.
        window.click_in_window(origin, SIZE, ADD_SET, pause=0)
        window.type_keys(found, SET_NAME, delay=60)
        window.press_keys(found, "Return")
        self.assertTrue(self.wait_for(lambda: len(self.set_files_holding(SET_NAME)) == 1),
                        "the typed name reached no set file")
        # Escape drops a name being typed; a click elsewhere then stores nothing.
        window.click_in_window(origin, SIZE, ADD_SET, pause=0)
        window.type_keys(found, "Dropped", delay=60)
        window.press_keys(found, "Escape")
        window.click_in_window(origin, SIZE, ACTION_LIST, pause=0)
        self.assertTrue(self.wait_for(lambda: len(self.set_files_holding("untitled Find Set")) == 1))
        self.assertEqual(self.set_files_holding("Dropped"), [])
        run.close()
        self.run_ = None

        run, found, origin = self.open_find_sets()
        self.assertTrue(self.wait_for(lambda: self.row_has_ink(origin)), "the set is not listed")
        window.click_in_window(origin, SIZE, FIRST_SET_ROW, pause=0)
        question = window.window_after(lambda: xdotool("key", "--clearmodifiers", "Delete"), "the question Delete asks")
        window.wait_for_keyboard(question, "the keyboard in the question")
        # The question's default button deletes.
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(self.wait_for(lambda: not self.set_files_holding(SET_NAME)),
                        "Delete on the listed row left the set's file")

    def action_identifiers(self):
        return [name[:-4] for _, _, files in os.walk(self.data) for name in files if name.endswith(".nfa")]

    def test_an_action_dragged_onto_a_set_row_joins_that_set(self):
        run, found, origin = self.open_find_sets()
        window.click_in_window(origin, SIZE, ADD_ACTION, pause=0)
        window.press_keys(found, "Return")
        self.assertTrue(self.wait_for(lambda: len(self.action_identifiers()) == 1), "no action was stored")
        window.click_in_window(origin, SIZE, ADD_SET, pause=0)
        window.press_keys(found, "Return")
        self.assertTrue(self.wait_for(lambda: len(self.set_files_holding("untitled Find Set")) == 1))
        window.click_in_window(origin, SIZE, LIBRARY_ROW)
        identifier = self.action_identifiers()[0]
        self.assertEqual(self.set_files_holding(identifier), [])

        def centre(rect):
            x, y, w, h = rect
            return origin[0] + x + 10, origin[1] + SIZE[1] - y - h // 2

        start, end = centre(FIRST_ACTION_ROW), centre(FIRST_SET_ROW)
        # The pauses are the hand's: a drag is judged by its moves over time.
        xdotool("mousemove", str(start[0]), str(start[1]))
        time.sleep(0.2)
        xdotool("mousedown", "1")
        for k in range(1, 9):
            xdotool("mousemove", str(start[0] + (end[0] - start[0]) * k // 8),
                    str(start[1] + (end[1] - start[1]) * k // 8))
            time.sleep(0.05)
        time.sleep(0.3)
        # The list answers for the place the pointer rests at.
        xdotool("mousemove_relative", "--", "1", "0")
        time.sleep(0.3)
        xdotool("mouseup", "1")
        self.assertTrue(self.wait_for(lambda: len(self.set_files_holding(identifier)) == 1),
                        "the dropped action is not in the set's file")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1])
