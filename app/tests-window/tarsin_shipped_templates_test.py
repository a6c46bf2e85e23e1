#!/usr/bin/python3
"""The templates that ship with the program, as a person meets them: Browse
Templates (Control+Shift+N) in a document's window shows them beside one of
the person's own, whose picture is red over blue, drawn the right way up;
each shipped template is picked in the browser by the arrow keys and
Return, a line is typed into the untitled document it opens, and the
document is saved under a new name. The package holds the typed line, the
template's text, the writer's styles and the template's paper; the template
itself is the same, byte for byte. The words of tarsin-preview's PDF of the
document (pdftotext -bbox) stand within the template's margins on every
page and reach them: an inch all round on A4, mirrored margins on the
books' facing pages, the binding on the right in the right-to-left book.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import unittest
import zipfile

from PIL import Image, ImageChops, ImageOps

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, program_windows, wait_for, xdotool  # noqa: E402

BROWSER_NAME = "New from Template"
BROWSER_SIZE = (720, 540)
# Where the browser's folder list shows "All", and the centre of the grid's
# first picture, from the window's top left.
ALL_GROUP = (40, 40)
OWN_GROUP = (40, 176)
FIRST_ITEM = (367, 106)
# The grid's cells are 196 points wide.
CELL_WIDTH = 196
BOOK = ("432", "648")
A4 = ("595", "842")
# In the order the browser's first group ("All") lists them: the text each
# starts with and its paper.
SHIPPED = [
    ("Blank Document", None, A4),
    ("Book", "Chapter One", BOOK),
    ("Right-to-Left Book", "פרק ראשון", BOOK),
    ("Report", "Introduction", A4),
    ("Letter", "Dear Recipient,", A4),
]
WRITER_STYLES = ["Title", "Heading 1", "Heading 2", "Body Text", "Header", "Footer"]
PREVIEW = None
# Each template's margins in points: top, bottom, inner (at the binding),
# outer; and whether its pages face (the odd pages' binding is on the left,
# or on the right in a right-to-left book), and its direction. The blank
# document has no header and starts with an empty line: its words stand
# below the top margin.
OFFICE = (72, 72, 72, 72, False, "ltr")
MARGINS = {
    "Blank Document": OFFICE,
    "Book": (54, 54, 63, 45, True, "ltr"),
    "Right-to-Left Book": (54, 54, 63, 45, True, "rtl"),
    "Report": OFFICE,
    "Letter": OFFICE,
}


def word_bounds(pdf):
    """For each page of the PDF, its size and the box its words fill:
    (width, height, left, top, right, bottom) in points."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True, text=True).stdout
    pages = []
    for page in out.split("<page ")[1:]:
        width, height = (float(v) for v in re.match(r'width="([\d.]+)" height="([\d.]+)"', page).groups())
        words = [tuple(float(v) for v in m) for m in
                 re.findall(r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)"', page)]
        pages.append((width, height, min(w[0] for w in words), min(w[1] for w in words),
                      max(w[2] for w in words), max(w[3] for w in words)))
    return pages


def window_name(wid):
    return subprocess.run(["xdotool", "getwindowname", wid], capture_output=True, text=True).stdout.strip()


def folder_digest(path):
    """Every file of a folder package with its bytes' digest."""
    found = {}
    for root, _, files in os.walk(path):
        for name in files:
            full = os.path.join(root, name)
            with open(full, "rb") as f:
                found[os.path.relpath(full, path)] = hashlib.sha256(f.read()).hexdigest()
    return found


def mean_difference(one, other):
    """The mean difference of two pictures of a size, from 0 to 255."""
    pixels = list(ImageChops.difference(one, other).getdata())
    return sum(sum(p) for p in pixels) / (3 * len(pixels))


def is_red(p):
    return p[0] > 200 and p[1] < 60 and p[2] < 60


def is_blue(p):
    return p[2] > 200 and p[0] < 60 and p[1] < 60


def coloured_rows(image, test):
    """The rows of the image holding more than a few pixels that pass the
    test."""
    pixels = image.load()
    rows = []
    for y in range(image.height):
        if sum(1 for x in range(0, image.width, 2) if test(pixels[x, y][:3])) > 10:
            rows.append(y)
    return rows


class ShippedTemplatesTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        self.shipped = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(window.TARSIN))),
                                    "resources", "factory_templates")
        # One template of the person's own, listed after the shipped ones,
        # whose picture's top half is red and bottom half blue.
        self.own = os.path.join(window.data_home(), "tarsin", "Library", "Templates", "Mine", "Striped.tartem")
        os.makedirs(os.path.join(self.own, "Template info"))
        with zipfile.ZipFile(window.sample_path()) as package:
            package.extractall(self.own)
        picture = Image.new("RGB", (60, 40), (0, 0, 255))
        picture.paste((255, 0, 0), (0, 0, 60, 20))
        picture.save(os.path.join(self.own, "Template info", "template-image.png"))
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        shutil.rmtree(os.path.dirname(self.own), ignore_errors=True)
        super().tearDown()

    def browse(self, run, document):
        """Browse Templates by its key in the document's window: the
        browser's id and the corner of its window."""
        xdotool("windowfocus", "--sync", document)
        xdotool("key", "--clearmodifiers", "ctrl+shift+n")
        browser, corner = window.dialog_of_size(run, BROWSER_SIZE)
        self.assertIsNotNone(browser, "no template browser")
        self.assertEqual(window_name(browser), BROWSER_NAME)
        return browser, corner

    def click(self, corner, at):
        xdotool("mousemove", str(corner[0] + at[0]), str(corner[1] + at[1]))
        xdotool("click", "1")

    def picture_of(self, corner, test):
        """The browser once it shows pixels that pass the test."""
        box = (corner[0], corner[1], corner[0] + BROWSER_SIZE[0], corner[1] + BROWSER_SIZE[1])
        return wait_for(lambda: (lambda s: s if coloured_rows(s, test) else None)(
            window.still_region(box).convert("RGB")), "the striped picture")

    def save_new(self, run, document, path):
        """Save (Control+S) of the untitled document: the save panel, the
        path typed into it, the file written."""
        before = set(program_windows(run.process.pid))
        xdotool("windowfocus", "--sync", document)
        xdotool("key", "--clearmodifiers", "ctrl+s")
        panel = wait_for(lambda: [w for w in program_windows(run.process.pid) if w not in before], "the save panel")
        window.wait_for_keyboard(panel[-1], "the keyboard in the save panel")
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", path)
        xdotool("key", "Return")
        wait_for(lambda: window.file_version(path) is not None, f"the save of {path}")
        wait_for(lambda: zipfile.is_zipfile(path), f"{path} written whole")

    def test_each_shipped_template_is_browsed_picked_typed_into_and_saved_as_a_new_document(self):
        digests = {name: folder_digest(os.path.join(self.shipped, name + ".tartem")) for name, _, _ in SHIPPED}
        self.assertTrue(all(digests.values()), "a shipped template is missing")
        run = self.run_ = Tarsin(window.sample_copy(self.dir), self.home)
        sample_window = run.window

        # The person's own picture shows the right way up: its red rows
        # above its blue ones.
        browser, corner = self.browse(run, sample_window)
        self.click(corner, OWN_GROUP)
        shot = self.picture_of(corner, is_red)
        red = coloured_rows(shot, is_red)
        blue = coloured_rows(shot, is_blue)
        self.assertTrue(red and blue, "the striped template's picture is not shown")
        self.assertLess(max(red), min(blue), "the picture is drawn upside down")
        # A shipped template's picture, its first page fitted to the cell's
        # 160-point square, shows as the package holds it, not turned over:
        # the Book's, second in the group of every template.
        self.click(corner, ALL_GROUP)
        with Image.open(os.path.join(self.shipped, "Book.tartem", "Template info", "template-image.png")) as saved:
            width = saved.size[0] * 160 // saved.size[1]
            upright = saved.convert("RGB").resize((width, 160), Image.LANCZOS)
        turned = ImageOps.flip(upright)
        centre = (corner[0] + FIRST_ITEM[0] + CELL_WIDTH, corner[1] + FIRST_ITEM[1])

        def book_drawn():
            square = window.screenshot().convert("RGB").crop(
                (centre[0] - 80, centre[1] - 80, centre[0] + 80, centre[1] + 80))
            left = 80 - width // 2
            shown = [square.crop((left + dx, 0, left + dx + width, 160)) for dx in (-1, 0, 1)]
            found = min(shown, key=lambda picture: mean_difference(picture, upright))
            return found if mean_difference(found, upright) < 12 else None
        shown = wait_for(book_drawn, "the Book's picture in the browser")
        self.assertLess(mean_difference(shown, upright), mean_difference(shown, turned) / 2)
        xdotool("key", "--clearmodifiers", "Escape")
        wait_for(lambda: browser not in program_windows(run.process.pid), "the browser to go")

        for index, (name, words, paper) in enumerate(SHIPPED):
            with self.subTest(template=name):
                browser, corner = self.browse(run, sample_window)
                before = set(program_windows(run.process.pid))
                # The group of every template, from its first picture.
                self.click(corner, ALL_GROUP)
                self.click(corner, FIRST_ITEM)
                # From the first item to the template's place.
                if index:
                    xdotool("key", "--clearmodifiers", "--delay", "120", *(["Right"] * index))
                xdotool("key", "--clearmodifiers", "Return")
                made = wait_for(lambda: [w for w in program_windows(run.process.pid)
                                         if w not in before and w != browser and window_name(w) != BROWSER_NAME],
                                f"the document of {name}")[-1]
                self.assertIn("Untitled", window_name(made))
                run.window = made
                xdotool("windowfocus", "--sync", made)
                run.wait_until_still()
                typed = f"Typed into {name.split()[0].lower()}"
                xdotool("key", "--clearmodifiers", "ctrl+End")
                xdotool("key", "--clearmodifiers", "Return")
                xdotool("type", "--delay", "30", typed)
                path = os.path.join(self.dir, f"from-template-{index}.tarsin")
                self.save_new(run, made, path)
                with zipfile.ZipFile(path) as package:
                    main = package.read("main.xml").decode("utf-8")
                self.assertIn(typed, main)
                if words:
                    self.assertIn(words, main)
                for style in WRITER_STYLES:
                    self.assertIn(f"<name>{style}</name>", main)
                self.assertIn(f"<paper-size width='{paper[0]}' height='{paper[1]}'/>", main)
                self.assertEqual(folder_digest(os.path.join(self.shipped, name + ".tartem")), digests[name],
                                 f"the template {name} was written")
                self.assert_margins(path, name)
                run.window = sample_window

    def assert_margins(self, document, name):
        """The words of each page of the document's preview reach the
        template's top and bottom margins (the header's first line and the
        footer's last stand at them; a Hebrew header's glyphs rise a few
        points above its line) and the margin the lines start at, and stay
        inside the margins."""
        top, bottom, inner, outer, facing, direction = MARGINS[name]
        pdf = os.path.join(self.dir, "margins.pdf")
        subprocess.run([PREVIEW, document, pdf], check=True, capture_output=True, timeout=120,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        pages = word_bounds(pdf)
        os.remove(pdf)
        for number, (width, height, left, high, right, low) in enumerate(pages, start=1):
            binding_first = not facing or number % 2 == 1
            if direction == "ltr":
                start, end = (inner, outer) if binding_first else (outer, inner)
                self.assertAlmostEqual(left, start, delta=0.5, msg=f"{name}, page {number}: the lines' start")
                self.assertLessEqual(right, width - end + 0.5, f"{name}, page {number}: past the right margin")
            else:
                start, end = (inner, outer) if binding_first else (outer, inner)
                self.assertAlmostEqual(width - right, start, delta=0.5, msg=f"{name}, page {number}: the lines' start")
                self.assertGreaterEqual(left, end - 0.5, f"{name}, page {number}: past the left margin")
            self.assertGreaterEqual(high, top - 4, f"{name}, page {number}: above the top margin")
            if name != "Blank Document":
                self.assertLessEqual(high, top + 0.5, f"{name}, page {number}: the top {high}, not {top}")
            self.assertTrue(height - bottom - 2 <= low <= height - bottom + 0.5,
                            f"{name}, page {number}: the bottom {low}, not {height - bottom}")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
