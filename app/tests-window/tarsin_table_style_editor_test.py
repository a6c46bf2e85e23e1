#!/usr/bin/python3
"""The table style editor as a person meets it under a real X server, with
a window manager. The sample is given a header row in its table, whose style
is the one of the document's style set. The style-sets window, opened from
the Edit menu by its underlined letters, opens the editor on that style
(its row in the list of table styles, then its Edit button); in the editor
"Header cells" is chosen from the cell-type pop-up by keys, a colour is
clicked in the cell background's picker and the width of the border
picker's lines is set. After Save in the editor and in the window, the saved
package's style holds the header background and border, tarsin-preview's
PDF draws the header row in that colour (pixels of pdftoppm at the box
pdftotext -bbox gives the header's words), the body rows stay as they
were, and so does the office suite's PDF of our DOCX export. Cancel in the
editor leaves the package byte for byte; a locked set shows the alert at
the first change and keeps its style. A formula in a sample cell, double
clicked, is edited in its popover and reaches the package; an empty sample
cell, double clicked, takes a word typed into the field over it, which the
sample then draws in the cell and the package keeps beside the formula.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder, tarsin-preview and tarsin-export; the
sets window and the editor keep the layouts their geometry below describes.
"""
import os
import re
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PREVIEW = EXPORT = None
SETS_SIZE = (780, 600)
EDITOR_SIZE = (900, 600)
# Controls, from the bottom left corner of their window (x, y, width, height).
TABLE_FIRST_ROW = (405, 228, 150, 12)
TABLE_EDIT = (510, 114, 65, 24)
SETS_SAVE = (675, 14, 85, 24)
SETS_LOCKED = (20, 60, 85, 22)
CELL_TYPE_POPUP = (100, 520, 320, 24)
CELL_BACKGROUND = (448, 408, 219, 22)
BORDER_PICKER = (524, 378, 143, 22)
EDITOR_SAVE = (795, 14, 85, 24)
EDITOR_CANCEL = (700, 14, 85, 24)
SETS_CANCEL = (580, 14, 85, 24)
# The words of the table's header row.
HEADER_WORDS = ("English", "Hello")
DPI = 144


def is_red(rgb):
    return rgb[0] > 180 and rgb[1] < 90 and rgb[2] < 90


def is_green(rgb):
    return rgb[1] > 120 and rgb[0] < 90 and rgb[2] < 90


def similar(rgb, other, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, other))


def preview_png(document, folder, name):
    pdf = os.path.join(folder, name + ".pdf")
    subprocess.run([PREVIEW, document, pdf], check=True, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    return pdf


def office_png(document, folder):
    """The office suite's PDF of our DOCX export of the document."""
    docx = os.path.join(folder, "table.docx")
    subprocess.run([EXPORT, document, docx, "--format", "docx"], check=True, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    out = os.path.join(folder, "office")
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(folder, "office-profile"), "--headless",
                    "--convert-to", "pdf", "--outdir", out, docx],
                   check=True, capture_output=True, env=dict(os.environ, HOME=folder))
    return os.path.join(out, "table.pdf")


def table_rows(pdf):
    """The page of the table and, in points from the page's top left, the
    header row's two words ("English" and "Hello" on one line) and the
    middle height of the first body row's words (the next line of words
    under the header row, within the table's width)."""
    pages = int(re.search(r"Pages:\s+(\d+)", subprocess.run(["pdfinfo", pdf], capture_output=True, text=True,
                                                               check=True).stdout).group(1))
    for page in range(1, pages + 1):
        xml = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
                             capture_output=True, text=True, check=True).stdout
        words = [(float(x0), float(y0), float(x1), float(y1), word) for x0, y0, x1, y1, word in re.findall(
            r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', xml)]
        for hello in (w for w in words if w[4] == HEADER_WORDS[1]):
            english = [w for w in words if w[4] == HEADER_WORDS[0] and abs(w[1] - hello[1]) < 1 and w[2] < hello[0]]
            if not english:
                continue
            below = [w for w in words if w[1] >= hello[3] - 0.5 and english[0][0] - 5 <= w[0] <= hello[2] + 100]
            if not below:
                continue
            top = min(w[1] for w in below)
            line = [w for w in below if abs(w[1] - top) < 1]
            return page, english[0], hello, (line[0][1] + line[0][3]) / 2
    raise AssertionError(f"no page holds the table's header row {HEADER_WORDS}")


def page_picture(pdf, page, folder, name):
    from PIL import Image
    stem = os.path.join(folder, f"{name}-{page}")
    subprocess.run(["pdftoppm", "-r", str(DPI), "-f", str(page), "-l", str(page), "-singlefile", "-png", pdf, stem],
                   check=True)
    return Image.open(stem + ".png").convert("RGB")


def cell_colours(pdf, folder, name):
    """The colour of the header row's first cell and of the first body
    row's first cell, read 6 points after the end of the header's first
    word (clear of the body row's right-to-left word at the cell's other
    side), at each row's middle height."""
    page, english, _, body_middle = table_rows(pdf)
    picture = page_picture(pdf, page, folder, name)
    x = (english[2] + 6) * DPI / 72
    return [picture.getpixel((int(x), int(y * DPI / 72))) for y in ((english[1] + english[3]) / 2, body_middle)]


def has_colour_near_header(pdf, folder, name, colour):
    """Whether a pixel of nearly the colour stands within 6 points above
    the header row's words (the line at the table's top edge)."""
    page, first, second, _ = table_rows(pdf)
    picture = page_picture(pdf, page, folder, name)
    s = DPI / 72
    for y in range(int((first[1] - 6) * s), int(first[1] * s) + 1):
        for x in range(int(first[0] * s), int(second[2] * s)):
            if similar(picture.getpixel((x, y)), colour, 40):
                return True
    return False


def fixture(source, path):
    """The sample with its table given one header row and no cell
    attributes of its own (so that its cells show what the style gives
    them), the table's style standing in the document's style set."""
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(path, "w") as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "main.xml":
                start = data.index(b"<table><identification")
                end = data.index(b"</table>", start)
                table = data[start:end].replace(b"<header-row-count value='0'/>", b"<header-row-count value='1'/>", 1)
                table = re.sub(rb"<attributes>ca-\d+</attributes>", b"", table)
                style = re.search(rb"<table-style>(tas-\d+)</table-style>", table).group(1)
                data = data[:start] + table + data[end:]
                data = re.sub(rb"<table-styles><style>tas-\d+</style></table-styles>",
                              b"<table-styles><style>" + style + b"</style></table-styles>", data, count=1)
            zout.writestr(item, data)


def table_style(path):
    """The bytes of the saved package's style of the table."""
    with zipfile.ZipFile(path) as package:
        xml = package.read("main.xml")
    ref = re.search(rb"<table><identification[^>]*/><attributes><table-style>(tas-\d+)</table-style>", xml).group(1)
    return re.search(rb"<table-style ref='%s'>.*?</table-style>" % ref, xml, re.S).group(0)


class TableStyleEditorTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.document = os.path.join(self.dir, "Table.tarsin")
        fixture(window.sample_path(), self.document)
        home = os.path.join(self.dir, "home")
        folder = os.path.join(home, "com.vindar.tarsin")
        os.makedirs(folder)
        with open(os.path.join(folder, "com.vindar.tarsin.ini"), "w", encoding="utf-8") as f:
            f.write('[General]\nVXClearsUndoWhenSaving="false"\nvxdefaultUnits=0\n')
        window.pin_settings(home)
        window.hide_palettes(home)
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def open_sets(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        sets, origin = window.window_and_corner_of_size(self.run_, SETS_SIZE)
        self.assertIsNotNone(sets, "Edit > Edit Style Sets showed no window")
        xdotool("windowfocus", "--sync", sets)
        window.still_region((origin[0], origin[1], origin[0] + SETS_SIZE[0], origin[1] + SETS_SIZE[1]))
        return sets, origin

    def open_editor(self, sets_origin):
        window.click_in_window(sets_origin, SETS_SIZE, TABLE_FIRST_ROW, pause=0)
        window.click_in_window(sets_origin, SETS_SIZE, TABLE_EDIT, pause=0)
        editor, origin = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Edit showed no table style editor")
        return editor, origin

    def box(self, origin):
        return (origin[0], origin[1], origin[0] + EDITOR_SIZE[0], origin[1] + EDITOR_SIZE[1])

    def choose_header_cells(self, origin):
        """Header cells, two below All cells in the cell-type menu; back
        once the editor has drawn the warning of a template without them."""
        before = window.screenshot().crop(self.box(origin))
        menu = window.click_in_window(origin, EDITOR_SIZE, CELL_TYPE_POPUP, opens=True)
        xdotool("key", "Down", "Down", "Return")
        window.windows_gone([menu], "the cell-type menu to close")
        window.region_changed(self.box(origin), before, "the editor drawn for header cells")

    def pick_colour(self, origin, picker, wanted, what):
        return window.pick_colour(origin, EDITOR_SIZE, picker, wanted, what)

    def save_sets(self, sets_origin):
        window.click_in_window(sets_origin, SETS_SIZE, SETS_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, SETS_SIZE), "the style-sets window stayed open after Save")

    def test_a_header_rows_shading_and_border_reach_the_package_the_preview_and_the_office_suites_pdf(self):
        original = table_style(self.document)
        header, body = cell_colours(preview_png(self.document, self.dir, "before"), self.dir, "before")
        self.assertTrue(similar(body, (255, 255, 255)), f"body rows on white: {body}")

        # Cancel: a red header dropped, the package as it was.
        sets, sets_origin = self.open_sets()
        editor, origin = self.open_editor(sets_origin)
        self.choose_header_cells(origin)
        self.pick_colour(origin, CELL_BACKGROUND, is_red, "red")
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_CANCEL, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Cancel left the editor open")
        self.save_sets(sets_origin)
        window.save_by_key(self.run_, self.document)
        self.assertEqual(table_style(self.document), original)

        # Save: a red header with green lines.
        sets, sets_origin = self.open_sets()
        editor, origin = self.open_editor(sets_origin)
        self.choose_header_cells(origin)
        red = self.pick_colour(origin, CELL_BACKGROUND, is_red, "red")
        green = self.pick_colour(origin, BORDER_PICKER, is_green, "green")
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        self.save_sets(sets_origin)
        window.save_by_key(self.run_, self.document)

        saved = table_style(self.document)
        self.assertNotEqual(saved, original)
        attributes = re.search(rb"<header-row-cell-attributes>.*?</header-row-cell-attributes>", saved, re.S).group(0)
        background = re.search(rb"<cell-background-color><value [^>]*red='([\d.]+)' green='([\d.]+)' blue='([\d.]+)'",
                               attributes)
        self.assertIsNotNone(background, attributes)
        self.assertTrue(is_red(tuple(255 * float(v) for v in background.groups())), background.groups())
        self.assertIn(b"<cell-border-outer-horizontal>", attributes)

        # The preview: the header row red with green lines, the body rows still white.
        png = preview_png(self.document, self.dir, "after")
        header, body = cell_colours(png, self.dir, "after")
        self.assertTrue(similar(header, red), f"header {header}, picked {red}")
        self.assertTrue(similar(body, (255, 255, 255)), f"body {body}")
        self.assertTrue(has_colour_near_header(png, self.dir, "after", green), "no green line round the header row")

        # The office suite's PDF of our DOCX: the header row shaded red too.
        # Its colours pass through the DOCX's hexadecimal sRGB and the
        # office suite's own rendering: a few units of each channel apart.
        office = office_png(self.document, self.dir)
        header, body = cell_colours(office, self.dir, "office")
        self.assertTrue(similar(header, red, 24), f"office header {header}, picked {red}")
        self.assertTrue(similar(body, (255, 255, 255), 24), f"office body {body}")

    def test_a_locked_sets_table_style_shows_the_alert_at_the_first_change_and_stays(self):
        original = table_style(self.document)
        sets, sets_origin = self.open_sets()
        window.click_in_window(sets_origin, SETS_SIZE, SETS_LOCKED, pause=0)
        editor, origin = self.open_editor(sets_origin)
        self.choose_header_cells(origin)
        popover = window.click_in_window(origin, EDITOR_SIZE, CELL_BACKGROUND, opens=True)
        info = subprocess.run(["xwininfo", "-id", popover], capture_output=True, text=True).stdout
        x0 = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
        y0 = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
        w = int(re.search(r"Width:\s+(\d+)", info).group(1))
        h = int(re.search(r"Height:\s+(\d+)", info).group(1))
        picture = window.still_region((x0, y0, x0 + w, y0 + h)).convert("RGB")
        spot = next((x, y) for y in range(4, h - 4, 2) for x in range(4, w - 4, 2) if is_red(picture.getpixel((x, y))))
        xdotool("mousemove", str(x0 + spot[0]), str(y0 + spot[1]))
        alert = window.window_after(lambda: xdotool("click", "1"), "the locked-style alert")
        window.wait_for_keyboard(alert, "the keyboard in the alert")
        xdotool("key", "Return")
        window.windows_gone([alert], "the alert to close")
        if popover in window.shown_windows():
            xdotool("key", "Escape")
            window.windows_gone([popover], "the popover to close")
        xdotool("windowfocus", "--sync", editor)
        window.wait_for_keyboard(editor, "the keyboard back in the editor")
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_CANCEL, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Cancel left the editor open")
        window.click_in_window(sets_origin, SETS_SIZE, SETS_CANCEL, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, SETS_SIZE), "the style-sets window stayed open")
        window.click_first_line(self.run_)
        xdotool("key", "--clearmodifiers", "x")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(table_style(self.document), original)


# A formula in the table style's template: the second cell of its second
# row reads "Total " and the sum of its column.
FORMULA_CELL = (b"<cell-contents><_1_1><p style='ps-0' dir='ltr'><c style='cs-0'>Total "
                b"<table-formula code='SUM(col_all)'/></c></p></_1_1></cell-contents>")


def formula_fixture(source, path):
    """The fixture above, the table's style's first template given a cell
    holding a formula."""
    fixture(source, path + ".plain")
    with zipfile.ZipFile(path + ".plain") as zin, zipfile.ZipFile(path, "w") as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "main.xml":
                ref = re.search(rb"<table><identification[^>]*/><attributes><table-style>(tas-\d+)</table-style>",
                                data).group(1)
                style = data.index(b"<table-style ref='%s'>" % ref)
                mode = data.index(b"<repeating-header-mode", data.index(b"<templates><template>", style))
                end = data.index(b"/>", mode) + 2
                data = data[:end] + FORMULA_CELL + data[end:]
            zout.writestr(item, data)
    os.remove(path + ".plain")


def is_ink(rgb):
    return max(rgb) < 110


class TableStyleFormulaTest(window.ManagedWindowTest):
    """A formula in a sample cell of the editor, edited by the pointer and
    the keys in its popover."""
    open_sets = TableStyleEditorTest.open_sets
    open_editor = TableStyleEditorTest.open_editor
    save_sets = TableStyleEditorTest.save_sets

    def setUp(self):
        window.ManagedWindowTest.setUp(self)
        os.environ["LANG"] = "en_US.UTF-8"
        self.document = os.path.join(self.dir, "Formula.tarsin")
        formula_fixture(window.sample_path(), self.document)
        home = os.path.join(self.dir, "home")
        window.pin_settings(home)
        window.hide_palettes(home)
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        window.ManagedWindowTest.tearDown(self)

    def open_formula_popover(self, origin):
        """A double click on the words of the sample's one written cell;
        the popover's window once it has the keyboard."""
        x, y, w, h = SAMPLE
        left, top = origin[0] + x, origin[1] + EDITOR_SIZE[1] - y - h
        picture = window.still_region((left, top, left + w, top + h))
        ink = [(px, py) for py in range(2, h - 2) for px in range(2, w - 2) if is_ink(picture.getpixel((px, py)))]
        self.assertTrue(ink, "the sample shows the cell's words")
        xs, ys = [p[0] for p in ink], [p[1] for p in ink]
        xdotool("mousemove", str(left + (min(xs) + max(xs)) // 2), str(top + (min(ys) + max(ys)) // 2))
        popover = window.window_after(lambda: xdotool("click", "--repeat", "2", "--delay", "60", "1"),
                                      "the formula popover")
        window.wait_for_keyboard(popover, "the keyboard in the formula popover")
        return popover

    def test_a_formula_in_a_sample_cell_is_edited_in_its_popover_and_saved_with_the_style(self):
        sets, sets_origin = self.open_sets()
        editor, origin = self.open_editor(sets_origin)
        popover = self.open_formula_popover(origin)
        info = subprocess.run(["xwininfo", "-id", popover], capture_output=True, text=True).stdout
        x0 = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
        y0 = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
        w = int(re.search(r"Width:\s+(\d+)", info).group(1))
        h = int(re.search(r"Height:\s+(\d+)", info).group(1))
        box = (x0, y0, x0 + w, y0 + h)
        # Code of no formula's shape: the popover stays, showing its error.
        before = window.still_region(box)
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "40", "SUM(col_all")
        xdotool("key", "Return")
        window.region_changed(box, before, "the popover's error text", beyond_caret=True)
        self.assertIn(popover, window.shown_windows(), "a syntax error closed the popover")
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "40", "AVERAGE(col_all)")
        xdotool("key", "Return")
        window.windows_gone([popover], "the popover to close on good code")
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        self.save_sets(sets_origin)
        window.save_by_key(self.run_, self.document)
        saved = table_style(self.document)
        cell = re.search(rb"<cell-contents><_1_1>.*?</_1_1></cell-contents>", saved, re.S)
        self.assertIsNotNone(cell, saved)
        self.assertIn(b"Total <table-formula code='AVERAGE(col_all)'", cell.group(0))
        self.assertNotIn(b"SUM(", cell.group(0))

    def sample_cells(self, origin):
        """The sample's cell boxes (screen left, top, right, bottom) by row,
        between the table's lines: runs of pixels inked across most of the
        table's width or height."""
        x, y, w, h = SAMPLE
        left, top = origin[0] + x, origin[1] + EDITOR_SIZE[1] - y - h
        picture = window.still_region((left, top, left + w, top + h))
        px = picture.load()

        def lines(count, span, inked):
            marks = [sum(1 for c in span if inked(i, c)) * 3 > len(span) * 2 for i in range(count)]
            return [i for i, d in enumerate(marks) if d and (i == 0 or not marks[i - 1])]
        rows = lines(h, range(4, w - 4), lambda r, c: min(px[c, r]) < 150)
        self.assertGreaterEqual(len(rows), 2, "no table lines in the sample")
        # Columns: lines that run down the whole table.
        columns = lines(w, range(rows[0] + 2, rows[-1] - 1), lambda c, r: min(px[c, r]) < 150)
        # Inside the lines (up to 3 pixels, with the frame round the chosen cells).
        return [[(left + a + 4, top + b + 4, left + c - 2, top + d - 2) for a, c in zip(columns, columns[1:])]
                for b, d in zip(rows, rows[1:])]

    def test_a_sample_cells_text_is_typed_over_it_and_saved_with_the_style(self):
        sets, sets_origin = self.open_sets()
        editor, origin = self.open_editor(sets_origin)
        cells = self.sample_cells(origin)
        self.assertGreaterEqual(len(cells), 2, cells)
        self.assertGreaterEqual(len(cells[0]), 2, cells)
        # The first cell of the first row is empty.
        box = cells[0][0]
        self.assertFalse(any(is_ink(rgb) for rgb in window.still_region(box).getdata()), "ink in the empty cell")
        middle = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        xdotool("mousemove", str(middle[0]), str(middle[1]))
        xdotool("click", "--repeat", "2", "--delay", "60", "1")
        # The field over the cell takes the keys; Return closes it and the
        # sample shows the typed word in the cell.
        window.drawn_after(box, lambda: xdotool("type", "--delay", "40", "Quince"), "the typed word in the cell's field")
        xdotool("key", "Return")
        window.wait_for(lambda: any(is_ink(rgb) for rgb in window.still_region(box).getdata()),
                        "the typed word drawn in the sample cell")
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        self.save_sets(sets_origin)
        window.save_by_key(self.run_, self.document)
        saved = table_style(self.document)
        cell = re.search(rb"<cell-contents>.*?</cell-contents>", saved, re.S)
        self.assertIsNotNone(cell, saved)
        self.assertIn(b"Quince", cell.group(0))
        # The formula's cell keeps its text.
        self.assertIn(b"Total <table-formula code='SUM(col_all)'", cell.group(0))


# The table palette's surface in its window (one heap): its height and its
# inset from the window's left and bottom edges; the commands button from
# the surface's top left corner.
PALETTE_SURFACE_HEIGHT, PALETTE_SURFACE_INSET = 358, 2
PALETTE_COMMANDS = (8 + 20, 8 + 9 * 30 + 11)
# The sample table's box in the editor, from its bottom left (y upwards).
SAMPLE = (20, 56, 400, 358)


class TableStyleEditorPaletteTest(window.ManagedWindowTest):
    """The editor with the table palette shown beside the document."""
    open_sets = TableStyleEditorTest.open_sets
    open_editor = TableStyleEditorTest.open_editor

    def setUp(self):
        window.ManagedWindowTest.setUp(self)
        os.environ["LANG"] = "en_US.UTF-8"
        self.document = os.path.join(self.dir, "Table.tarsin")
        fixture(window.sample_path(), self.document)
        home = os.path.join(self.dir, "home")
        window.palette_settings(home, visible=True, palette="table")
        window.pin_settings(home)
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def palette_point(self, point):
        """The screen point of a point of the palette's surface."""
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.run_.process.pid)],
                                   capture_output=True, text=True).stdout.split()
            palettes = [w for w in found if window.is_palette_window(w)]
            if palettes:
                out = xdotool("getwindowgeometry", "--shell", palettes[0])
                g = dict(line.split("=") for line in out.split())
                top = int(g["Y"]) + int(g["HEIGHT"]) - PALETTE_SURFACE_INSET - PALETTE_SURFACE_HEIGHT
                return int(g["X"]) + PALETTE_SURFACE_INSET + point[0], top + point[1]
            time.sleep(0.2)
        self.fail("no table palette beside the document")

    def sample_box(self, origin):
        x, y, w, h = SAMPLE
        return (origin[0] + x, origin[1] + EDITOR_SIZE[1] - y - h, origin[0] + x + w, origin[1] + EDITOR_SIZE[1] - y)

    def test_the_palettes_command_grows_the_editors_sample_and_cancel_leaves_the_style_and_the_document(self):
        original = table_style(self.document)
        sets, sets_origin = self.open_sets()
        editor, origin = self.open_editor(sets_origin)
        before = window.still_region(self.sample_box(origin))
        # The palette's commands: past Select All Cells to Add Row Above.
        x, y = self.palette_point(PALETTE_COMMANDS)
        xdotool("mousemove", str(x), str(y))
        menu = window.window_after(lambda: xdotool("click", "1"), "the palette's commands menu")
        xdotool("key", "Down", "Down", "Return")
        window.windows_gone([menu], "the commands menu to close")
        grown = window.region_changed(self.sample_box(origin), before, "the sample drawn with a row more")

        def grid_lines(picture):
            """The table's horizontal lines inside the view's frame: runs of
            rows inked (black lines, the blue frame round the chosen cells)
            across most of the view's width."""
            px = picture.convert("RGB").load()
            w, h = picture.size
            dark = [sum(1 for c in range(4, w - 4, 2) if min(px[c, r]) < 150) * 2 > (w - 8) // 2
                    for r in range(4, h - 4)]
            return sum(1 for i, d in enumerate(dark) if d and (i == 0 or not dark[i - 1]))
        # Four rows, five lines; a row more, six.
        self.assertEqual(grid_lines(before), 5)
        self.assertEqual(grid_lines(grown), 6, "the sample has no row more")
        xdotool("windowfocus", "--sync", editor)
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_CANCEL, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Cancel left the editor open")
        window.click_in_window(sets_origin, SETS_SIZE, SETS_CANCEL, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, SETS_SIZE), "the style-sets window stayed open")
        window.click_first_line(self.run_)
        xdotool("key", "--clearmodifiers", "x")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(table_style(self.document), original)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW, EXPORT = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
