#!/usr/bin/python3
"""The page number inserted into the first page's header from the strip
under it, in tarsin's window under a real X server, as a person does.

A double click in the first page's header opens its editing overlay; End
puts the caret after the header's words; a click on the strip's "Insert
element" pop-up (right of the accept button) opens its menu, Down and
Return choose "Page Number"; Escape leaves the header and Control+S saves.
The package's first-page header must hold its words and then the page
number, and tarsin-preview's PDF must show the number 1 after them.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from xml.etree import ElementTree


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_header_test as header  # noqa: E402

PREVIEW = None


def first_page_header(path):
    """The element of the first page's header text in a zipped package: the
    page range's own, else its page style's."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    overrides = root.find(".//page-overrides")
    if overrides is not None:
        for tag in ("first-page-header-text", "first-header-text"):
            own = overrides.find(tag)
            if own is not None:
                return own
    return root.find(".//page-style/first-attributes/header-text")


def button_discs(shot, left, top, width, height):
    """The bounding box of the accept and reject buttons' blue pixels."""
    px = shot.load()
    xs, ys = [], []
    for y in range(top, top + height):
        for x in range(left, left + width):
            if all(abs(a - b) <= 12 for a, b in zip(px[x, y], header.BUTTON_BLUE)):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


class HeaderInsertTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.document = os.path.join(self.dir, "Headed.tarsin")
        header.make_document(self.document)
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def key(self, *keys):
        window.xdotool("windowfocus", "--sync", self.run_.window)
        for k in keys:
            window.xdotool("key", "--window", self.run_.window, "--clearmodifiers", k)
            time.sleep(0.1)

    def test_the_strips_page_number_is_saved_in_the_header_and_shown_as_the_number(self):
        run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        shot = window.screenshot()
        pages = window.find_pages(shot, run)
        self.assertTrue(pages, "no page on the screen")
        left, top, width, _ = pages[0]
        px = shot.load()
        at = next(((x, y) for y in range(top + 5, top + 150) for x in range(left, left + width)
                   if sum(px[x, y]) < 300), None)
        self.assertIsNotNone(at, f"no header text at the first page's top of {pages[0]}")

        window.xdotool("mousemove", str(at[0] + 3), str(at[1] + 4))
        time.sleep(0.2)
        window.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(1.0)
        self.key("End")
        shot = window.screenshot()
        discs = button_discs(shot, left, top, width, 250)
        self.assertIsNotNone(discs, "the double click opened no overlay")

        # The discs span strip units 4 to 34; the pop-up stands from 39 to
        # 159, at their height.
        x0, y0, x1, y1 = discs
        unit = (x1 - x0 + 1) / 30
        popup_x = int(x0 - 4 * unit + 99 * unit)
        popup_y = (y0 + y1) // 2
        window.xdotool("mousemove", str(popup_x), str(popup_y))
        time.sleep(0.2)
        window.xdotool("click", "1")
        time.sleep(0.8)
        window.xdotool("key", "Down")
        time.sleep(0.2)
        window.xdotool("key", "Return")
        time.sleep(1.0)
        shot = window.screenshot()
        self.assertIsNotNone(button_discs(shot, left, top, width, 250), "the header is no longer edited")

        self.key("Escape")
        time.sleep(0.8)
        before = os.path.getmtime(self.document)
        self.key("ctrl+s")
        deadline = time.time() + 20
        while time.time() < deadline and os.path.getmtime(self.document) == before:
            time.sleep(0.2)
        time.sleep(0.5)
        saved = first_page_header(self.document)
        self.assertIsNotNone(saved)
        self.assertEqual("".join(saved.itertext()), header.HEADERS["first"])
        self.assertEqual(len(saved.findall(".//page-number")), 1,
                         ElementTree.tostring(saved, encoding="unicode"))

        pdf = os.path.join(self.dir, "Headed.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        first = header.pdf_header_words(pdf, 1)
        self.assertIn("header1", first, f"no page number after the header's words: {first[:20]}")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
