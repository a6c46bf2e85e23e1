#!/usr/bin/python3
"""A table put into the first page's header in the header and footer
dialog, in tarsin's window under a real X server, as a person does it.

The sample is given different headers on its first, even and odd pages.
With the caret on the first page, Insert ▸ Header… is opened by its keys
(Alt+I, H); a click opens the dialog's "Insert element" pop-up, Down three
times and Return choose Table…, and Return in the insert table sheet
inserts the table it offers. Save, then Control+S: the package's
first-page header holds a table and still its text, the odd and even
headers none. Control+Z and Control+S again (the undo history kept across
saves): the first-page header is as it was. The line between the new
table's columns, found in the dialog's pixels, dragged to the right with
the pointer: the saved header's first column is that much wider and the
second that much narrower. A click into the first cell of a new table,
"Cell" typed with xdotool and a Hebrew word by its key codes on the "il"
layout, then Page Number from the pop-up: the saved header's table holds
them in that cell alone, and the header's own text is as it was.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import types
import unittest
import zipfile
from xml.etree import ElementTree

from PIL import ImageChops


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_header_test as headers  # noqa: E402
import tarsin_header_dialog_test as dialogs  # noqa: E402
import tarsin_session_test as session  # noqa: E402

# The dialog's "Insert element" pop-up, from the top left of its content:
# 20 points in, 14 down, 200 by 24.
POPUP_CENTRE = (20 + 100, 14 + 12)
# Its items below the title: Page Number, Total Number of Pages, Table….
DOWNS_TO_TABLE = 3


def header_elements(path):
    """Each page type's header element of a zipped package: the page
    range's own where the document keeps one, else its page style's."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    style = root.find(".//page-style")
    overrides = root.find(".//page-overrides")
    found = {}
    for kind in headers.HEADERS:
        own = None
        if overrides is not None:
            own = overrides.find(f"{kind}-page-header-text")
            if own is None:
                own = overrides.find(f"{kind}-header-text")
        found[kind] = own if own is not None else style.find(f"{kind}-attributes/header-text")
    return found


def holds_table(element):
    return element is not None and element.find(".//table") is not None


def column_widths(element):
    return [float(width.get("value")) for width in element.iter("column-width")]


def text_outside_tables(element):
    """The element's text without what its tables hold."""
    if element.tag == "table":
        return element.tail or ""
    inner = "".join(text_outside_tables(child) for child in element)
    return (element.text or "") + inner + (element.tail or "")


def cell_texts(element):
    """The texts of the cells of the element's first table, row group by
    row group."""
    return ["".join(cell.find("contents").itertext()) for cell in element.find(".//table").iter("cell")]


def sheet_of(run, timeout=window.PATIENCE):
    """The program's visible insert table sheet."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(run.process.pid),
                                "--name", "^Insert Table$"], capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    return None


class HeaderTableTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.document = os.path.join(self.dir, "Headed.tarsin")
        headers.make_document(self.document)
        self.run_ = None

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def open_dialog(self):
        run = self.run_
        window.xdotool("windowfocus", "--sync", run.window)
        window.open_menu("alt+i")
        window.xdotool("key", "h")
        found = dialogs.dialog_of(run)
        self.assertIsNotNone(found, "Alt+I, H opened no dialog")
        window.wait_for_keyboard(found[0], "the keyboard in the header dialog")
        return found

    def save(self):
        window.save_by_key(self.run_, self.document)
        return header_elements(self.document)

    def insert_table(self, run, origin):
        """Table… from the dialog's pop-up, and Return in its sheet."""
        window.xdotool("mousemove", str(origin[0] + POPUP_CENTRE[0]), str(origin[1] + POPUP_CENTRE[1]))
        # The pop-up's menu takes the keys once it shows.
        window.window_after(lambda: window.xdotool("click", "1"), "the pop-up's menu")
        for _ in range(DOWNS_TO_TABLE):
            window.xdotool("key", "Down")
        window.xdotool("key", "Return")
        sheet = sheet_of(run)
        self.assertIsNotNone(sheet, "Table… opened no insert table sheet")
        window.xdotool("windowfocus", "--sync", sheet)
        window.wait_for_keyboard(sheet, "the keyboard in the insert table sheet")
        window.xdotool("key", "Return")
        self.assertTrue(dialogs.gone(run, sheet), "Return left the sheet open")

    def save_dialog(self, origin, size, dialog):
        window.xdotool("mousemove", str(origin[0] + size[0] - 20 - 45), str(origin[1] + size[1] - 16 - 12))
        window.xdotool("click", "1")
        self.assertTrue(dialogs.gone(self.run_, dialog), "Save left the dialog open")

    def test_a_table_chosen_in_the_dialog_is_saved_in_the_first_pages_header_and_undo_takes_it_back(self):
        home = os.path.join(self.dir, "home")
        # The undo history outlives the save, so that the saved table can
        # be undone.
        session.write_settings(home, True)
        run = self.run_ = window.Tarsin(self.document, home)
        run.key("ctrl+Home")
        dialog, origin, size = self.open_dialog()
        self.insert_table(run, origin)
        # Save, the dialog's default button, at its bottom right.
        self.save_dialog(origin, size, dialog)

        saved = self.save()
        self.assertTrue(holds_table(saved["first"]), "the first page's header holds no table")
        self.assertIn(headers.HEADERS["first"], "".join(saved["first"].itertext()))
        self.assertFalse(holds_table(saved["odd"]))
        self.assertFalse(holds_table(saved["even"]))

        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("key", "--clearmodifiers", "ctrl+z")
        saved = self.save()
        self.assertFalse(holds_table(saved["first"]), "Control+Z left the table")
        self.assertEqual("".join(saved["first"].itertext()), headers.HEADERS["first"])

    def insert_table_and_find_its_lines(self, run, origin, size, dialog):
        """The new table's first row in the dialog's pixels: the screen
        point its top left is measured from and the x of each of its lines
        across it, from there."""
        # Right of the height measure, below the ruler (which the table's
        # columns change), above the buttons.
        within = (origin[0] + 48, origin[1] + 80, size[0] - 48, size[1] - 140)
        # Taken once the dialog has drawn its header: a dialog still drawing
        # would differ everywhere from what the insertion leaves.
        window.still_region((within[0], within[1], within[0] + within[2], within[1] + within[3]))
        before = window.screenshot()
        self.insert_table(run, origin)
        window.xdotool("windowfocus", "--sync", dialog)
        # The table's top: where the insertion changed the header first,
        # read once the dialog has drawn it (a table, not the caret alone).
        x, y, w, h = within

        def changed_box():
            now = window.screenshot()
            changed = ImageChops.difference(before.crop((x, y, x + w, y + h)), now.crop((x, y, x + w, y + h)))
            found = changed.convert("L").point(lambda v: 255 if v > 24 else 0).getbbox()
            return found if found and not window.is_caret_box(found) else None
        window.wait_for(changed_box, "the table in the dialog")
        window.still_region((x, y, x + w, y + h))
        after = window.screenshot()
        changed = ImageChops.difference(before.crop((x, y, x + w, y + h)), after.crop((x, y, x + w, y + h)))
        box = changed.convert("L").point(lambda v: 255 if v > 24 else 0).getbbox()
        self.assertIsNotNone(box, "the table changed nothing in the dialog")
        left, top, right, _ = box
        shown = after.crop((x, y, x + w, y + h))

        def dark(c, r):
            return sum(shown.getpixel((c, r))) < 300
        # Its lines across the first row: columns of dark pixels all the way
        # down it; the first after the table's own left edge stands between
        # its first two columns.
        rows = range(top + 3, top + 15)
        lines = [c for c in range(left, right) if all(dark(c, r) for r in rows)]
        starts = [c for i, c in enumerate(lines) if i == 0 or lines[i - 1] != c - 1]
        self.assertGreaterEqual(len(starts), 3, f"no lines between the columns in {box}: {lines}")
        return (x, y + top), starts

    def test_the_line_between_the_columns_dragged_in_the_dialog_saves_the_columns_new_widths(self):
        run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        run.key("ctrl+Home")
        dialog, origin, size = self.open_dialog()
        (x, top), starts = self.insert_table_and_find_its_lines(run, origin, size, dialog)
        start = (x + starts[1], top + 6)
        window.press_and_drag(start, (start[0] + 30, start[1]))
        time.sleep(0.3)   # the hand rests before it lets go
        window.xdotool("mouseup", "1")

        # Save is pressed once the dialog has taken the drag: the line
        # stands where it was let go, and the one before it no more.
        def moved():
            px = window.screenshot().load()
            rows = range(top + 3, top + 15)
            return (not all(sum(px[start[0], r]) < 300 for r in rows)
                    and any(all(sum(px[c, r]) < 300 for r in rows) for c in range(start[0] + 25, start[0] + 36)))
        window.wait_for(moved, "the column's line to follow the drag")
        window.still_region((x, top, x + size[0] // 2, top + 20))
        self.save_dialog(origin, size, dialog)

        saved = self.save()
        self.assertTrue(holds_table(saved["first"]), "the first page's header holds no table")
        widths = column_widths(saved["first"])
        self.assertEqual(len(widths), len(starts) - 1, widths)
        # The line moved 31 pixels (the drag and the pixel after it), a
        # point each in the dialog; the columns were equal, and the second
        # gave the first what it took.
        self.assertAlmostEqual(widths[0] - widths[1], 62, delta=4, msg=widths)
        self.assertAlmostEqual(widths[0] + widths[1], 2 * widths[2], delta=0.5, msg=widths)

    def test_text_typed_into_a_clicked_cell_of_the_dialogs_table_is_saved_in_that_cell(self):
        headers.set_layout("us")
        window.remember_us_keycodes()
        run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        run.key("ctrl+Home")
        dialog, origin, size = self.open_dialog()
        (x, top), starts = self.insert_table_and_find_its_lines(run, origin, size, dialog)
        # The middle of the first cell, between the table's left edge and
        # the line after it.
        # The dialog takes the click, the keys and the pop-up's click after
        # them in order.
        window.xdotool("mousemove", str(x + (starts[0] + starts[1]) // 2), str(top + 8))
        window.xdotool("click", "1")
        window.type_keys(dialog, "Cell ", delay=80)
        headers.set_layout("il")
        window.press_keycodes(types.SimpleNamespace(window=dialog), dialogs.HEBREW_KEYS, pause=0.08)
        headers.set_layout("us")
        # Page Number, the pop-up's first item, goes in after them.
        window.xdotool("mousemove", str(origin[0] + POPUP_CENTRE[0]), str(origin[1] + POPUP_CENTRE[1]))
        menu = window.window_after(lambda: window.xdotool("click", "1"), "the pop-up's menu")
        window.xdotool("key", "Down")
        window.xdotool("key", "Return")
        window.windows_gone([menu], "the pop-up's menu to close")
        self.save_dialog(origin, size, dialog)

        saved = self.save()
        self.assertTrue(holds_table(saved["first"]), "the first page's header holds no table")
        cells = cell_texts(saved["first"])
        self.assertGreaterEqual(len(cells), 4, cells)
        self.assertEqual(cells[0], f"Cell {dialogs.HEBREW}")
        self.assertEqual(cells[1:], [""] * (len(cells) - 1), "other cells took the text")
        first_cell = next(saved["first"].find(".//table").iter("cell"))
        self.assertEqual(len(list(first_cell.iter("page-number"))), 1, "the page number is not in the cell")
        self.assertEqual(len(list(saved["first"].iter("page-number"))), 1, "a page number went outside the cell")
        self.assertEqual(text_outside_tables(saved["first"]).strip(), headers.HEADERS["first"])

    def test_text_typed_right_after_the_table_is_inserted_goes_into_its_first_cell(self):
        """Where the caret is drawn after Table…: the first cell, not the
        header's text before the table."""
        run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        run.key("ctrl+Home")
        dialog, origin, size = self.open_dialog()
        self.insert_table(run, origin)
        window.wait_for_keyboard(dialog, "the keyboard back in the header dialog")
        window.type_keys(dialog, "T1", delay=80)
        self.save_dialog(origin, size, dialog)

        saved = self.save()
        cells = cell_texts(saved["first"])
        self.assertGreaterEqual(len(cells), 4, cells)
        self.assertEqual(cells[0], "T1")
        self.assertEqual(cells[1:], [""] * (len(cells) - 1), "other cells took the text")
        self.assertEqual(text_outside_tables(saved["first"]).strip(), headers.HEADERS["first"])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    headers.PREVIEW = PREVIEW
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
