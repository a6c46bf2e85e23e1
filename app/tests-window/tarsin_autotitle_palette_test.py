#!/usr/bin/python3
"""The autotitle palette and the popover of one heading, under a real X
server, as a person uses them.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, the source
folder and tarsin-preview. The palette, hidden at first, is shown from the
Palettes menu by its keys. A double click on the sample's first heading
("English", on page 2, found in the preview's PDF) opens the heading's
popover, whose title is typed anew by keys: Return ends the field, a
second Return closes the popover and puts the title into the document, and
the keys that follow go to the page. Control+Z takes the title back in one
step; what each step did is read from the package Control+S saves (a save
forgets what it could undo, so Control+Z comes before it).
"""
import os
import re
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
from tarsin_mouse_test import words_on_page  # noqa: E402
from tarsin_window_test import Tarsin, find_pages, xdotool  # noqa: E402

PREVIEW = None
# The Palettes menu: Toggle, Reset, the character, paragraph, list,
# section, page and table palettes, then Auto-Title.
AUTOTITLE_ITEM_DOWNS = 8
HEADING = "English"
RENAMED = "Englisch"


def saved_headings(path):
    """The titles of the package's autotitles, in order, with their streams."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    text = root.find(".//document-text")
    return [(a.get("stream-identification"), "".join(a.itertext())) for a in text.iter("autotitle")]


class AutotitlePaletteTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        pdf = os.path.join(cls.dir, "sample.pdf")
        subprocess.run([PREVIEW, window.sample_path(), pdf], check=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        cls.words = words_on_page(pdf, 2)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def setUp(self):
        self.home = tempfile.mkdtemp(dir=self.dir)
        self.document = window.sample_copy(self.home)
        window.palette_settings(self.home, visible=False, palette="autotitle")
        self.run_ = Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()

    def show_palette_from_the_menu(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        # Keys pressed before the menu shows go to the page.
        window.open_menu("alt+p")
        for keys in ["Down"] * AUTOTITLE_ITEM_DOWNS + ["Return"]:
            xdotool("key", "--clearmodifiers", "--delay", "60", keys)
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and not self.run_.palettes:
            time.sleep(0.2)

    def heading_point(self):
        """The middle of the heading's title on the screen, page 2 brought to
        the pane's top by Page Down from the start."""
        self.run_.key("ctrl+Home")
        pages = find_pages(self.run_.key("Next"), self.run_)
        self.assertTrue(pages, "no page on the screen")
        matches = [w for w in self.words if w[0] == HEADING]
        self.assertTrue(matches, f"no word {HEADING!r} on page 2")
        _, x0, y0, x1, y1 = matches[0]
        return int(round(pages[0][0] + (x0 + x1) / 2)), int(round(pages[0][1] + (y0 + y1) / 2))

    def popovers(self):
        return [w for w in window.program_windows(self.run_.process.pid) if w != self.run_.window]

    def rename_heading_by_keys(self, title):
        """Double click on the heading; the popover's title field, selected,
        takes the new title; Return ends the field and a second closes it."""
        point = self.heading_point()
        xdotool("mousemove", str(point[0]), str(point[1]))
        xdotool("click", "--repeat", "2", "--delay", "80", "1")
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and not self.popovers():
            time.sleep(0.2)
        self.assertTrue(self.popovers(), "the double click opened no popover")
        popover = self.popovers()[-1]
        # Keys typed before the popover has the keyboard go to the page.
        window.wait_for_keyboard(popover, "the keyboard in the heading's popover")
        xdotool("type", "--delay", "60", title)
        xdotool("key", "--clearmodifiers", "Return")
        # The popover has drawn what the Return did to it once it stands still.
        g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", popover).split())
        x, y = int(g["X"]), int(g["Y"])
        window.still_region((x, y, x + int(g["WIDTH"]), y + int(g["HEIGHT"])))
        self.assertTrue(self.popovers(), "Return in the field closed the popover")
        xdotool("key", "--clearmodifiers", "Return")
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and self.popovers():
            time.sleep(0.2)
        self.assertFalse(self.popovers(), "the second Return left the popover open")
        self.run_.wait_until_still()

    def saved(self):
        window.save_by_key(self.run_, self.document)
        return saved_headings(self.document)

    def test_a_heading_renamed_in_its_popover_is_saved_and_undoes_in_one_step(self):
        self.assertFalse(self.run_.palettes, "the palette starts hidden")
        self.show_palette_from_the_menu()
        self.assertTrue(self.run_.palettes, "the Palettes menu showed no palette")
        original = saved_headings(self.document)
        self.assertIn(("chapter", HEADING), original)

        # Renamed, then taken back by the undo key before saving.
        # (The undo key is pressed wherever the keyboard is: on the page.)
        self.rename_heading_by_keys(RENAMED)
        xdotool("key", "--clearmodifiers", "ctrl+z")
        self.run_.wait_until_still()
        self.assertEqual(self.saved(), original)

        # Renamed again and saved: only that heading changed, in its stream.
        self.rename_heading_by_keys(RENAMED)
        renamed = self.saved()
        expected = [(stream, RENAMED if title == HEADING else title) for stream, title in original]
        self.assertEqual(renamed, expected)


if __name__ == "__main__":
    window.TARSIN, window.SOURCE, PREVIEW = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
