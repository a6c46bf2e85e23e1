#!/usr/bin/python3
"""Add Rows or Columns… in tarsin's window under a real X server, as a person
uses it: the caret put into a table's first cell by keys, the Table menu
opened with its key (Alt+A) and the command chosen with Return, the dialog's
count typed over the one it offers, the pop-ups set with the pointer and the
arrow keys, Return pressed. The table is read back from the clipboard after
Control+A and Control+C (a row a line, its cells between tabs); Control+Z
must bring the table back as it was in one step.

The table palette is used the same way: with the caret in a cell, a press
on the column count's upper arrow adds a column to the end, and Control+Z
takes it back.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import subprocess
import sys
import time
import unittest

import docx

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

DIALOG_SIZE = (360, 150)
# The dialog's pop-ups: rectangles of its content (x, y from its bottom
# left, width, height), clicked near their leading end.
CONTROLS = {"rows or columns": (160, 110, 180, 24), "place": (80, 70, 260, 24)}
ROWS = [("a1", "b1"), ("a2", "b2")]
TABLE = ["a1\tb1", "a2\tb2"]

# The table palette's surface (2 points in from the left and up from the
# bottom of a palette window of one heap), and on it the upper arrow of the
# column count's stepper (the second row, from x 112, 13 wide).
SURFACE_HEIGHT, SURFACE_INSET = 358, 2
COLUMNS_UP_X, COLUMNS_UP_ROW = 112 + 6, 8 + 30 + 5

# Each case: the count typed, the pop-ups moved down by one item, and the
# table's lines expected (the caret stands in the first cell).
CASES = [
    ("two rows below", "2", ["place"], ["a1\tb1", "\t", "\t", "a2\tb2"]),
    ("three rows above", "3", [], ["\t", "\t", "\t", "a1\tb1", "a2\tb2"]),
    ("a column to the right", "1", ["rows or columns", "place"], ["a1\t\tb1", "a2\t\tb2"]),
    ("zero typed adds one column to the left", "0", ["rows or columns"], ["\ta1\tb1", "\ta2\tb2"]),
]


class TableRowsTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"

    def open_table(self, name, palette=None):
        """A document of a line, the table and a line; with the one palette
        shown beside it when one is named."""
        path = os.path.join(self.dir, f"{name.replace(' ', '-')}.docx")
        document = docx.Document()
        document.add_paragraph("Before")
        table = document.add_table(rows=len(ROWS), cols=len(ROWS[0]))
        for y, row in enumerate(ROWS):
            for x, text in enumerate(row):
                table.cell(y, x).text = text
        document.add_paragraph("After")
        document.save(path)
        home = os.path.join(self.dir, "home-" + name.replace(" ", "-"))
        if palette:
            window.palette_settings(home, visible=True, palette=palette)
        return Tarsin(path, home)

    def palette_surface(self, run):
        """The screen point of the palette surface's top left corner, the
        palette in front."""
        deadline = time.time() + 20
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(run.process.pid)],
                                   capture_output=True, text=True).stdout.split()
            palettes = [w for w in found if window.is_palette_window(w)]
            if palettes:
                xdotool("windowraise", palettes[0])
                time.sleep(0.3)
                out = xdotool("getwindowgeometry", "--shell", palettes[0])
                g = dict(line.split("=") for line in out.split())
                x, y, h = int(g["X"]), int(g["Y"]), int(g["HEIGHT"])
                return x + SURFACE_INSET, y + h - SURFACE_INSET - SURFACE_HEIGHT
            time.sleep(0.2)
        self.fail("no palette window beside the document")

    def dialog(self, run, timeout=20):
        """The dialog's window corner; none when it does not come up."""
        return window.window_of_size(run, DIALOG_SIZE, timeout)

    def choose_next_item(self, origin, name):
        """The pop-up opened by the pointer, the item below the chosen one
        taken by the arrow key and Return."""
        window.click_in_window(origin, DIALOG_SIZE, CONTROLS[name], pause=0.5)
        xdotool("key", "Down", "Return")
        time.sleep(0.4)

    def open_dialog(self, run):
        run.key("ctrl+Home")
        run.key("Down")
        xdotool("key", "--clearmodifiers", "alt+a")
        time.sleep(0.6)
        xdotool("key", "Return")
        return self.dialog(run)

    def table_lines(self, run):
        """The table's rows as a copy of the whole text gives them to another
        program, the lines around it left out. The click goes into the line
        before the table: in a cell, Control+A would take the cell's text
        alone."""
        window.click_first_line(run)
        text = window.copied_text(run, lambda text: "After" in text)
        lines = text.split("\n")
        self.assertEqual(lines[0], "Before", text)
        # A paragraph break closes the table; a row, however empty, has tabs.
        return [line for line in lines[1:lines.index("After")] if line]

    def test_the_count_asked_is_added_where_asked_and_undone_in_one_step(self):
        for name, count, moves, expected in CASES:
            with self.subTest(name):
                run = self.open_table(name)
                try:
                    self.assertEqual(self.table_lines(run), TABLE, "the table did not open as written")
                    origin = self.open_dialog(run)
                    self.assertIsNotNone(origin, "the dialog did not open")
                    time.sleep(0.4)
                    for control in moves:
                        self.choose_next_item(origin, control)
                    # The count typed over the offered one, which is selected.
                    xdotool("key", "--clearmodifiers", "ctrl+a")
                    xdotool("type", count)
                    xdotool("key", "Return")
                    time.sleep(0.8)
                    self.assertIsNone(self.dialog(run, timeout=1), "the dialog stayed open")
                    self.assertEqual(self.table_lines(run), expected)
                    run.key("ctrl+z")
                    time.sleep(0.5)
                    self.assertEqual(self.table_lines(run), TABLE)
                finally:
                    run.close()

    def test_escape_adds_nothing_and_the_next_dialog_offers_the_last_details(self):
        run = self.open_table("escape")
        try:
            origin = self.open_dialog(run)
            self.assertIsNotNone(origin, "the dialog did not open")
            xdotool("type", "4")
            xdotool("key", "Escape")
            time.sleep(0.6)
            self.assertEqual(self.table_lines(run), TABLE)
            # Two rows below, confirmed; the next dialog offers them again,
            # so Return alone adds two more below.
            origin = self.open_dialog(run)
            self.choose_next_item(origin, "place")
            xdotool("type", "2")
            xdotool("key", "Return")
            time.sleep(0.8)
            self.open_dialog(run)
            xdotool("key", "Return")
            time.sleep(0.8)
            self.assertEqual(self.table_lines(run), ["a1\tb1"] + ["\t"] * 4 + ["a2\tb2"])
        finally:
            run.close()

    def test_the_palettes_column_stepper_adds_a_column_that_one_undo_takes_back(self):
        run = self.open_table("palette", palette="table")
        try:
            self.assertEqual(self.table_lines(run), TABLE, "the table did not open as written")
            # The caret into the first cell, which makes the palette show the table.
            run.key("ctrl+Home")
            run.key("Down")
            surface = self.palette_surface(run)
            xdotool("mousemove", str(surface[0] + COLUMNS_UP_X), str(surface[1] + COLUMNS_UP_ROW))
            time.sleep(0.2)
            xdotool("click", "1")
            time.sleep(0.8)
            self.assertEqual(self.table_lines(run), ["a1\tb1\t", "a2\tb2\t"])
            run.key("ctrl+z")
            time.sleep(0.5)
            self.assertEqual(self.table_lines(run), TABLE)
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
