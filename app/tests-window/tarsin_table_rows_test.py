#!/usr/bin/python3
"""Add Rows or Columns… in tarsin's window under a real X server, as a person
uses it: the caret put into a table's first cell by keys, the Table menu
opened with its key (Alt+A), the command reached by the arrow keys and
chosen with Return, the dialog's count typed over the one it offers, the
pop-ups set with the pointer and the arrow keys, Return pressed. The table
is read back from the clipboard after Control+A and Control+C (a row a line,
its cells between tabs); Control+Z must bring the table back as it was in
one step.

The table palette is used the same way: with the caret in a cell, a press
on the column count's upper arrow adds a column to the end, and Control+Z
takes it back. With four cells of a table of nine selected by Shift and the
arrow keys, the palette's cell padding pop-up (in the popover of its
Alignment & Padding button) gives those four cells alone the padding
chosen, which the saved package holds.

In a cell, the keys of lines and of the document (Home, End, with Control
and Shift) keep to the cell's own text: what is typed after them replaces
or extends that cell alone, as the saved package shows.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import subprocess
import sys
import unittest
import zipfile
from xml.etree import ElementTree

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
# The Alignment & Padding button (the ninth row, from x 8, 107 wide), and
# the popover it opens: its content of 180 by 226 in a frame of 10 a side,
# the padding pop-up on the content's seventh row, from x 70.
PADDING_BUTTON_X, PADDING_BUTTON_ROW = 8 + 40, 8 + 8 * 30 + 11
POPOVER_SIZE = (200, 246)
PADDING_POPUP_X, PADDING_POPUP_Y = 10 + 70 + 20, 10 + 8 + 6 * 30 + 11
# The insert-table sheet's content (560 by 330), and on it, from its bottom
# left: the picker's first preview, the rows field, the Insert button.
SHEET_SIZE = (560, 330)
SHEET_CONTROLS = {"first preview": (170, 200, 20, 20), "rows": (84, 56, 44, 22), "columns": (244, 56, 44, 22),
                  "insert": (450, 14, 90, 24)}
NINE = [("a1", "b1", "c1"), ("a2", "b2", "c2"), ("a3", "b3", "c3")]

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

    def open_table(self, name, palette=None, rows=ROWS):
        """A document of a line, the table and a line; with the one palette
        shown beside it when one is named."""
        path = os.path.join(self.dir, f"{name.replace(' ', '-')}.docx")
        document = docx.Document()
        document.add_paragraph("Before")
        table = document.add_table(rows=len(rows), cols=len(rows[0]))
        for y, row in enumerate(rows):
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
        palettes = window.wait_for(lambda: sorted(run.palettes), "a palette window beside the document")
        window.raise_window(palettes[0])
        out = xdotool("getwindowgeometry", "--shell", palettes[0])
        g = dict(line.split("=") for line in out.split())
        x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        self.palette_box = (x, y, x + w, y + h)
        return x + SURFACE_INSET, y + h - SURFACE_INSET - SURFACE_HEIGHT

    def dialog(self, run):
        """The dialog's window corner once it shows and has the keyboard;
        none when it does not come up."""
        found, corner = window.window_and_corner_of_size(run, DIALOG_SIZE)
        if found:
            window.wait_for_keyboard(found, "the keyboard in the dialog")
        return corner

    def dialog_closed(self, run):
        self.assertTrue(window.window_of_size_gone(run, DIALOG_SIZE), "the dialog stayed open")

    def choose_next_item(self, origin, name):
        """The pop-up opened by the pointer, the item below the chosen one
        taken by the arrow key and Return."""
        menu = window.click_in_window(origin, DIALOG_SIZE, CONTROLS[name], opens=True)
        xdotool("key", "Down", "Return")
        window.windows_gone([menu], "the pop-up's menu to close")

    def open_dialog(self, run):
        """The Table menu by its key from the first cell: its first item on
        there is Select Row, and Add Rows or Columns… the ninth (the select
        items, centring, and the four single additions come before it)."""
        run.key("ctrl+Home")
        run.key("Down")
        window.open_menu("alt+a")
        xdotool("key", *(["Down"] * 8))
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
                    for control in moves:
                        self.choose_next_item(origin, control)
                    # The count typed over the offered one, which is selected.
                    xdotool("key", "--clearmodifiers", "ctrl+a")
                    xdotool("type", count)
                    xdotool("key", "Return")
                    self.dialog_closed(run)
                    self.assertEqual(self.table_lines(run), expected)
                    run.key("ctrl+z")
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
            self.dialog_closed(run)
            self.assertEqual(self.table_lines(run), TABLE)
            # Two rows below, confirmed; the next dialog offers them again,
            # so Return alone adds two more below.
            origin = self.open_dialog(run)
            self.choose_next_item(origin, "place")
            xdotool("type", "2")
            xdotool("key", "Return")
            self.dialog_closed(run)
            self.assertIsNotNone(self.open_dialog(run), "the dialog did not open again")
            xdotool("key", "Return")
            self.dialog_closed(run)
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
            # The palette shows the table once it stands still; the click
            # reaches the program before the copy's keys.
            window.still_region(self.palette_box)
            xdotool("mousemove", str(surface[0] + COLUMNS_UP_X), str(surface[1] + COLUMNS_UP_ROW))
            xdotool("click", "1")
            self.assertEqual(self.table_lines(run), ["a1\tb1\t", "a2\tb2\t"])
            run.key("ctrl+z")
            self.assertEqual(self.table_lines(run), TABLE)
        finally:
            run.close()

    def cell_paddings(self, path):
        """Each cell's padding in the saved package by its text. A cell names
        its attribute set, which the package writes once for all cells that
        share it."""
        def name(element):
            return element.tag.rsplit("}", 1)[-1]

        with zipfile.ZipFile(path) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        sets = {}
        for element in root.iter():
            if name(element) == "cell-attributes" and "ref" in element.attrib:
                for inner in element.iter():
                    if name(inner) == "padding" and "value" in inner.attrib:
                        sets[element.attrib["ref"]] = inner.attrib["value"]
        paddings = {}
        for element in root.iter():
            if name(element) != "cell":
                continue
            contents = [child for child in element if name(child) == "contents"]
            ref = [child for child in element if name(child) == "attributes"]
            text = "".join(contents[0].itertext()).strip() if contents else ""
            paddings[text] = sets.get((ref[0].text or "").strip()) if ref else None
        return paddings

    def test_the_palettes_padding_goes_to_the_four_cells_selected_by_shift_and_arrows(self):
        run = self.open_table("padding", palette="table", rows=NINE)
        try:
            self.assertEqual(self.table_lines(run), ["\t".join(row) for row in NINE])
            original = os.path.join(self.dir, "padding-before.tarsin")
            window.WindowTest.save_as(self, run, original)
            before = self.cell_paddings(original)
            self.assertEqual(sorted(before), sorted(text for row in NINE for text in row), before)
            # From the start of "a1", Shift+Right over its two letters and on
            # into "b1", then Shift+Down.
            run.key("ctrl+Home")
            run.key("Down")
            for _ in range(3):
                xdotool("key", "--clearmodifiers", "shift+Right")
            run.key("shift+Down")
            # The palette follows the selection: it stands still once it
            # shows the four cells.
            surface = self.palette_surface(run)
            window.still_region(self.palette_box)
            xdotool("mousemove", str(surface[0] + PADDING_BUTTON_X), str(surface[1] + PADDING_BUTTON_ROW))
            xdotool("click", "1")
            popover = window.window_of_size(run, POPOVER_SIZE)
            self.assertIsNotNone(popover, "the Alignment & Padding popover did not open")
            xdotool("mousemove", str(popover[0] + PADDING_POPUP_X), str(popover[1] + PADDING_POPUP_Y))
            menu = window.window_after(lambda: xdotool("click", "1"), "the padding pop-up's menu")
            # Two items further down than the one the cells have.
            xdotool("key", "Down", "Down", "Return")
            window.windows_gone([menu], "the padding pop-up's menu to close")
            xdotool("key", "Escape")
            self.assertTrue(window.window_of_size_gone(run, POPOVER_SIZE), "the popover stayed open")
            changed = os.path.join(self.dir, "padding-after.tarsin")
            window.WindowTest.save_as(self, run, changed)
            after = self.cell_paddings(changed)
            four = ["a1", "b1", "a2", "b2"]
            self.assertEqual(len({after[text] for text in four}), 1, (before, after))
            self.assertIsNotNone(after["a1"], after)
            self.assertNotEqual(after["a1"], before["a1"], (before, after))
            for text in ("c1", "c2", "a3", "b3", "c3"):
                self.assertEqual(after[text], before[text], f"{text} is not selected: {before} {after}")
        finally:
            run.close()

    def table_grids(self, path):
        """Each table of the saved package: its columns, its rows and its
        cells' texts in order. Rows add up over the row groups; a cell's
        grid rectangle counts within its group."""
        def name(element):
            return element.tag.rsplit("}", 1)[-1]

        with zipfile.ZipFile(path) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        tables = []
        for element in root.iter():
            if name(element) != "rows":
                continue
            columns, rows, texts = 0, 0, []
            for group in element:
                height = 0
                for cell in (c for c in group.iter() if name(c) == "cell"):
                    rect = next(c for c in cell if name(c) == "grid-rect").attrib
                    columns = max(columns, int(rect["x"]) + int(rect["w"]))
                    height = max(height, int(rect["y"]) + int(rect["h"]))
                    contents = [c for c in cell if name(c) == "contents"]
                    texts.append("".join(contents[0].itertext()).strip() if contents else "")
                rows += height
            tables.append((columns, rows, texts))
        return tables

    def test_insert_table_from_the_sheet_puts_three_columns_of_two_rows_after_the_first_line(self):
        run = self.open_table("insert")
        try:
            self.assertEqual(self.table_lines(run), TABLE)
            # The caret at the end of "Before", then the Table menu by its key.
            run.key("ctrl+Home")
            run.key("End")
            window.open_menu("alt+a")
            xdotool("key", "Return")
            sheet, origin = window.window_and_corner_of_size(run, SHEET_SIZE)
            self.assertIsNotNone(origin, "the insert-table sheet did not open")
            window.wait_for_keyboard(sheet, "the keyboard in the insert-table sheet")
            # Clicks and keys all go to the sheet, which takes them in order.
            window.click_in_window(origin, SHEET_SIZE, SHEET_CONTROLS["first preview"], pause=0)
            window.click_in_window(origin, SHEET_SIZE, SHEET_CONTROLS["rows"], pause=0)
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", "2")
            xdotool("key", "Tab")
            window.click_in_window(origin, SHEET_SIZE, SHEET_CONTROLS["columns"], pause=0)
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", "3")
            xdotool("key", "Tab")
            window.click_in_window(origin, SHEET_SIZE, SHEET_CONTROLS["insert"], pause=0)
            self.assertTrue(window.window_of_size_gone(run, SHEET_SIZE), "the sheet stayed open")
            inserted = ["\t\t", "\t\t"] + TABLE
            self.assertEqual(self.table_lines(run), inserted)
            # Undo takes the new table back in one step; redo brings it again.
            run.key("ctrl+z")
            self.assertEqual(self.table_lines(run), TABLE)
            run.key("ctrl+shift+z")
            self.assertEqual(self.table_lines(run), inserted)
            saved = os.path.join(self.dir, "inserted.tarsin")
            window.WindowTest.save_as(self, run, saved)
            grids = self.table_grids(saved)
            self.assertEqual(len(grids), 2, grids)
            self.assertEqual(grids[0], (3, 2, [""] * 6), "three columns of two rows, empty")
            self.assertEqual(grids[1], (2, 2, [text for row in ROWS for text in row]),
                             "the table that was there stays after it")
        finally:
            run.close()

    def test_typing_after_insert_table_goes_into_its_first_cell(self):
        """The caret drawn in the new table's first cell is where the
        letters typed next go, and Tab goes on to the second cell."""
        run = self.open_table("typed")
        try:
            run.key("ctrl+Home")
            run.key("End")
            window.open_menu("alt+a")
            xdotool("key", "Return")
            sheet, origin = window.window_and_corner_of_size(run, SHEET_SIZE)
            self.assertIsNotNone(origin, "the insert-table sheet did not open")
            window.wait_for_keyboard(sheet, "the keyboard in the insert-table sheet")
            window.click_in_window(origin, SHEET_SIZE, SHEET_CONTROLS["first preview"], pause=0)
            for field in ("rows", "columns"):
                window.click_in_window(origin, SHEET_SIZE, SHEET_CONTROLS[field], pause=0)
                xdotool("key", "--clearmodifiers", "ctrl+a")
                xdotool("type", "2")
                xdotool("key", "Tab")
            xdotool("key", "Return")
            self.assertTrue(window.window_of_size_gone(run, SHEET_SIZE), "the sheet stayed open")
            window.wait_for_keyboard(run.window, "the keyboard back on the page")
            xdotool("type", "--delay", "60", "T1")
            xdotool("key", "Tab")
            xdotool("type", "--delay", "60", "T2")
            saved = os.path.join(self.dir, "typed.tarsin")
            window.WindowTest.save_as(self, run, saved)
            grids = self.table_grids(saved)
            self.assertEqual(grids[0], (2, 2, ["T1", "T2", "", ""]), grids)
            self.assertEqual(grids[1], (2, 2, [text for row in ROWS for text in row]))
            # Nowhere but in the cell (the text's characters hold the cells').
            text = window.main_text(saved)
            self.assertTrue(text.startswith("Before"), text[:20])
            self.assertEqual(text.count("T1"), 1, text[:40])
        finally:
            run.close()

    def test_line_and_document_keys_in_a_cell_keep_to_its_text(self):
        """End, Home, Control+End and Control+Home, with Shift too, move in
        the cell's own text and never into the cell beside it: what is typed
        after them lands in the first cell, and the saved package differs
        from the one saved before only in that cell's text."""
        rows = [("alpha one", "beta two"), ("gamma three", "delta four")]
        run = self.open_table("cell keys", rows=rows)
        try:
            before = os.path.join(self.dir, "cell-keys-before.tarsin")
            window.WindowTest.save_as(self, run, before)
            after = os.path.join(self.dir, "cell-keys.tarsin")
            window.WindowTest.save_as(self, run, after)
            self.assertEqual(window.main_xml(after, marks=False), window.main_xml(before, marks=False),
                             "two saves of the same text differ")
            original = window.main_xml(before, marks=False)
            run.key("ctrl+Home")
            run.key("Down")
            steps = [
                # The cell's line selected from its end back to its start.
                (("End", "shift+Home"), "Zed", "Zed"),
                (("ctrl+End",), " tail", "Zed tail"),
                (("Home",), "Top ", "Top Zed tail"),
                (("ctrl+Home", "shift+End"), "Mid", "Mid"),
                (("End", "shift+ctrl+Home"), "W", "W"),
                (("ctrl+Home", "shift+ctrl+End"), "Last", "Last"),
            ]
            for keys, typed, cell in steps:
                with self.subTest(keys=keys):
                    run.key(*keys)
                    xdotool("type", "--delay", "60", typed)
                    run.wait_until_still()
                    window.save_by_key(run, after)
                    grids = self.table_grids(after)
                    self.assertEqual(grids, [(2, 2, [cell, "beta two", "gamma three", "delta four"])],
                                     f"after {keys} and {typed!r}")
                    self.assertEqual(window.main_xml(after, marks=False),
                                     original.replace(">alpha one<", f">{cell}<", 1),
                                     f"more than the first cell changed after {keys}")
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
