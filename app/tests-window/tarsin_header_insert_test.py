#!/usr/bin/python3
"""The page number inserted into the first page's header from the strip
under it, in tarsin's window under a real X server, as a person does; and
a session around it: undo and redo by their keys, a menu opened and
dismissed, typing in the header, saved and checked after every step.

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
import tarsin_session_test as session  # noqa: E402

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

    def open_first_header(self, keep_undo_across_saves=False):
        """Double clicks the first page's header text and puts the caret
        after its words; answers the accept and reject buttons' box."""
        home = os.path.join(self.dir, "home")
        session.write_settings(home, keep_undo_across_saves)
        run = self.run_ = window.Tarsin(self.document, home)
        shot = window.screenshot()
        pages = window.find_pages(shot, run)
        self.assertTrue(pages, "no page on the screen")
        self.page = pages[0]
        left, top, width, _ = self.page
        px = shot.load()
        at = next(((x, y) for y in range(top + 5, top + 150) for x in range(left, left + width)
                   if sum(px[x, y]) < 300), None)
        self.assertIsNotNone(at, f"no header text at the first page's top of {pages[0]}")

        window.xdotool("mousemove", str(at[0] + 3), str(at[1] + 4))
        time.sleep(0.2)
        window.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(1.0)
        self.key("End")
        discs = self.discs()
        self.assertIsNotNone(discs, "the double click opened no overlay")
        return discs

    def discs(self):
        left, top, width, _ = self.page
        return button_discs(window.screenshot(), left, top, width, 250)

    def choose_page_number(self, discs):
        """A click on the strip's "Insert element" pop-up, then Down and
        Return. The discs span strip units 4 to 34; the pop-up stands from
        39 to 159, at their height."""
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
        self.assertIsNotNone(self.discs(), "the header is no longer edited")

    def save(self):
        before = os.stat(self.document).st_mtime_ns
        self.key("ctrl+s")
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and os.stat(self.document).st_mtime_ns == before:
            time.sleep(0.2)
        self.assertNotEqual(os.stat(self.document).st_mtime_ns, before, "Control+S saved nothing")
        time.sleep(0.5)
        saved = first_page_header(self.document)
        self.assertIsNotNone(saved)
        return saved

    def test_the_strips_page_number_is_saved_in_the_header_and_shown_as_the_number(self):
        self.choose_page_number(self.open_first_header())
        self.key("Escape")
        time.sleep(0.8)
        saved = self.save()
        self.assertEqual("".join(saved.itertext()), header.HEADERS["first"])
        self.assertEqual(len(saved.findall(".//page-number")), 1,
                         ElementTree.tostring(saved, encoding="unicode"))

        pdf = os.path.join(self.dir, "Headed.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        first = header.pdf_header_words(pdf, 1)
        self.assertIn("header1", first, f"no page number after the header's words: {first[:20]}")

    def test_in_a_session_the_strips_number_is_one_undo_and_one_redo_and_keys_reach_the_header(self):
        """Checked by a save after every step, with the undo history kept
        across saves."""
        def numbers(saved):
            return len(saved.findall(".//page-number"))

        self.choose_page_number(self.open_first_header(keep_undo_across_saves=True))
        time.sleep(1.0)
        self.assertEqual(numbers(self.save()), 1, "the pop-up's number")
        self.key("ctrl+z")
        saved = self.save()
        self.assertEqual((numbers(saved), "".join(saved.itertext())), (0, header.HEADERS["first"]),
                         "one undo takes the number back")
        self.key("ctrl+shift+z")
        self.assertEqual(numbers(self.save()), 1, "one redo brings it again")
        # The Edit menu opened by its key and closed with Escape: what is
        # typed next goes on in the header.
        # Escape once the menu is up, as a person sees it open first (on a
        # loaded machine it could open after an Escape sent at once, and
        # take the letters typed next).
        self.key("alt+e")
        time.sleep(0.8)
        self.key("Escape")
        time.sleep(0.5)
        window.xdotool("type", "--delay", "120", "xy")
        time.sleep(0.8)
        saved = self.save()
        self.assertEqual(("".join(saved.itertext()), numbers(saved)), (header.HEADERS["first"] + "xy", 1),
                         "typed after the menu")
        self.key("ctrl+z")
        saved = self.save()
        self.assertEqual(("".join(saved.itertext()), numbers(saved)), (header.HEADERS["first"], 1),
                         "undo takes back the typing only")
        self.key("Escape")
        time.sleep(0.8)
        self.assertIsNone(self.discs(), "Escape leaves the header")
        self.assertEqual(numbers(self.save()), 1, "the number stays after leaving")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
