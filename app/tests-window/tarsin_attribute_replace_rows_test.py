#!/usr/bin/python3
"""The rows of the sheet that replaces formatting with styles, clicked as a
person does, under openbox, on the sample: the sheet opened from the Style
menu by keys, a click on a combination's row of either list selects it (the
list's title, read on the accessibility bus, turns from "nothing selected"
to the combination's), a Control+click adds a second one ("2 items
selected"), and Escape closes the sheet.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_screen_reader_test import nodes_under  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

SHEET_SIZE = (760, 420)
# The two lists, from the sheet's bottom left (y upwards): 17-pixel rows
# from the top of each list; the lists' titles above them.
LIST_TOP = 400
ROW_HEIGHT = 17
LISTS = {"characters": 20, "paragraphs": 760 - 20 - 360}


def row_rect(side, row):
    """The row's text, a little into the row, as click_in_window takes it."""
    return (LISTS[side] + 30, LIST_TOP - (row + 1) * ROW_HEIGHT + 1, 200, ROW_HEIGHT - 2)


class AttributeReplaceRowsTest(window.ManagedWindowTest, window.SampleWindowTest):

    def open_sheet(self):
        """Style ▸ Replace Formatting with Styles… by its letters: the
        sheet's id and corner once it has drawn."""
        xdotool("windowfocus", "--sync", self.run_.window)
        menus = set(window.open_menu("alt+y"))
        xdotool("key", "--clearmodifiers", "r")
        window.windows_gone(menus, "the Style menu to close")
        sheet, corner = window.dialog_of_size(self.run_, SHEET_SIZE)
        self.assertIsNotNone(sheet, "the sheet did not show")
        return sheet, corner

    def titles(self, app, corner):
        """The two lists' titles on the bus (the first label under each
        list, read in the sheet's order): characters', paragraphs'."""
        found = {}
        middle = corner[0] + SHEET_SIZE[0] // 2
        for node in nodes_under(app):
            try:
                if node.getRole() != pyatspi.ROLE_LABEL:
                    continue
                node.clearCache()
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if not (corner[1] <= box.y < corner[1] + SHEET_SIZE[1]):
                    continue
                side = "characters" if box.x < middle else "paragraphs"
                found.setdefault(side, node.name or "")
            except Exception:
                continue
        return found.get("characters"), found.get("paragraphs")

    def titles_become(self, app, corner, wanted, what):
        shown = bus.pump_until(lambda: self.titles(app, corner) == wanted or None)
        self.assertTrue(shown, f"{what}: the titles read {self.titles(app, corner)}, not {wanted}")

    def test_a_click_on_a_combinations_row_selects_it(self):
        app = bus.application_of(self.run_.process.pid)
        _, corner = self.open_sheet()
        self.titles_become(app, corner, ("nothing selected", "nothing selected"), "the sheet opened")
        window.click_in_window(corner, SHEET_SIZE, row_rect("characters", 1), pause=0)
        shown = bus.pump_until(lambda: (self.titles(app, corner)[0] or "").startswith("Noto Sans"))
        self.assertTrue(shown, f"a click on the character row selected nothing: {self.titles(app, corner)}")
        window.click_in_window(corner, SHEET_SIZE, row_rect("paragraphs", 1), pause=0)
        characters = self.titles(app, corner)[0]
        self.titles_become(app, corner, (characters, "systemParStyle (Left to Right)"), "a click on a paragraph row")
        # Control and a click add the next row to the selection.
        x, y, w, h = row_rect("paragraphs", 2)
        xdotool("mousemove", str(corner[0] + x + 10), str(corner[1] + SHEET_SIZE[1] - y - h // 2))
        xdotool("keydown", "ctrl", "click", "1", "keyup", "ctrl")
        self.titles_become(app, corner, (characters, "2 items selected"), "a Control+click on the next row")
        xdotool("key", "--clearmodifiers", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, SHEET_SIZE), "Escape left the sheet open")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
