#!/usr/bin/python3
"""The paragraph palette beside a document window, under a real X server.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview. The caret goes into a
paragraph by keys; the palette's alignment control and its space-before
stepper are used with the pointer, then one change is undone; what that
left is read from the package Control+S saves and from where pdftotext
finds the paragraph's words in tarsin-preview's PDF of that package. Under
openbox, the space-before field is typed into and the keys that follow go
back to the page.
"""
import os
import re
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile
from html import unescape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

PREVIEW = None
# The palette's surface: its size, and where it stands in a palette window
# of one heap (2 points in from the left and up from the bottom).
SURFACE_WIDTH, SURFACE_HEIGHT, SURFACE_INSET = 235, 358, 2
# The controls' rows on the surface, from its top: the alignment control
# (four segments of start, centre, end, justify from x 46, 105 wide) and
# the upper arrow of the space-before stepper (from x 101, 13 wide).
ALIGNMENT_ROW, ALIGNMENT_X, ALIGNMENT_WIDTH = 4 + 10, 46, 105
SPACE_BEFORE_UP_ROW, SPACE_BEFORE_UP_X = 4 + 5 * 22 + 5, 101 + 6
# The middle of the space-before field (from x 58, 42 wide, 20 high).
SPACE_BEFORE_ROW, SPACE_BEFORE_X = 4 + 5 * 22 + 10, 58 + 21
# The middle of the associated character style pop-up (ninth row, from x 98).
ASSOCIATED_STYLE_ROW, ASSOCIATED_STYLE_X = 4 + 8 * 22 + 10, 98 + 30
PARAGRAPH = "This page is written"


def words_on_page(pdf, page):
    out = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
                         check=True, capture_output=True, text=True).stdout
    found = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', out)
    return [(unescape(t), float(a), float(b), float(c), float(d)) for a, b, c, d, t in found]


class PaletteHelpers:
    """Finding the palette, clicking in it and reading the saved paragraph."""

    def prepare_home(self, home):
        # The paragraph palette alone in its window, whatever the default
        # arrangement puts in front.
        window.palette_settings(home, visible=True, palette="paragraph")

    def palette_surface(self):
        """The screen point of the palette surface's top left corner, the
        palette in front (self.palette its window)."""
        others = window.wait_for(lambda: sorted(self.run_.palettes), "a palette window beside the document")
        # The document window shows after its palettes and may stand over
        # them: the palette comes to the front.
        self.palette = others[0]
        window.raise_window(self.palette)
        out = xdotool("getwindowgeometry", "--shell", self.palette)
        g = dict(line.split("=") for line in out.split())
        x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        # The palette follows the caret: used once it stands still.
        window.still_region((x, y, x + w, y + h))
        return x + SURFACE_INSET, y + h - SURFACE_INSET - SURFACE_HEIGHT

    def click(self, x, y):
        """A click; the program takes it before the keys that follow."""
        xdotool("mousemove", str(int(x)), str(int(y)))
        xdotool("click", "1")

    def save(self):
        window.save_by_key(self.run_, self.document)

    def saved_overrides(self, holding=""):
        """The attributes the saved package gives the paragraph of its own,
        by element name; its text holds the given letters."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        paragraph = next((p for p in root.iter("p") if "".join(p.itertext()).startswith(PARAGRAPH)), None)
        self.assertIsNotNone(paragraph, "the paragraph is gone")
        self.assertIn(holding, "".join(paragraph.itertext()))
        override = paragraph.get("over")
        if not override:
            return {}
        held = next(e for e in root.iter("paragraph-overrides") if e.get("ref") == override)
        return {child.tag: child.attrib for child in held}

    def placed(self, page=2):
        """Where the preview's PDF puts the paragraph: the top of its first
        word and the left of the last line's last word."""
        pdf = os.path.join(self.dir, "preview.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        words = words_on_page(pdf, page)
        first = next(w for w in words if w[0] == "This")
        last = next(w for w in words if w[0] == "tracked.")
        return first[2], last[1]


class ParagraphPaletteTest(PaletteHelpers, window.SampleWindowTest):

    def test_alignment_and_space_before_set_in_the_palette_reach_the_paragraph_and_undo_one_step_at_a_time(self):
        before = self.placed()
        # Down from the start: the table of contents' seven lines, the page
        # break, the title "English", then the paragraph.
        for _ in range(9):
            self.run_.key("Down")
        surface = self.palette_surface()
        # The centre segment.
        self.click(surface[0] + ALIGNMENT_X + ALIGNMENT_WIDTH * 1.5 / 4, surface[1] + ALIGNMENT_ROW)
        # 24 presses of a point each.
        xdotool("mousemove", str(surface[0] + SPACE_BEFORE_UP_X), str(surface[1] + SPACE_BEFORE_UP_ROW))
        for _ in range(24):
            xdotool("click", "1")
            time.sleep(0.08)   # a quick hand's clicks

        # Each change is one step: one undo takes back the last point only.
        self.run_.key("ctrl+z")
        held = self.saved_overrides()
        self.assertEqual(held.get("alignment", {}).get("value"), "center", held)
        self.assertEqual(float(held.get("space-above", {}).get("value", "0")), 23, held)
        after = self.placed()
        # The paragraph moved down by the space before; its last, short line
        # now stands in the middle.
        self.assertAlmostEqual(after[0] - before[0], 23, delta=0.5)
        self.assertGreater(after[1] - before[1], 20)


class PaletteFieldKeyboardTest(window.ManagedWindowTest, PaletteHelpers, window.SampleWindowTest):
    """Keys go wherever the window manager's focus is: nothing here gives
    a window the keyboard but the clicks."""

    def save(self):
        # To the window that has the keyboard, as a person presses it.
        window.saved_by(self.document, lambda: xdotool("key", "--clearmodifiers", "ctrl+s"))

    def type(self, *keys):
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def click_field(self, x, y):
        """A click into a field of the palette: keys typed next go to the
        palette once the window manager has given it the keyboard."""
        self.click(x, y)
        window.wait_for_keyboard(self.palette, "the keyboard in the palette")

    def keyboard_back_on_the_page(self):
        window.wait_for_keyboard(self.run_.window, "the keyboard back on the page")

    def test_a_typed_space_before_reaches_the_paragraph_and_the_next_keys_go_back_to_the_page(self):
        for _ in range(9):
            self.run_.key("Down")
        surface = self.palette_surface()
        self.click_field(surface[0] + SPACE_BEFORE_X, surface[1] + SPACE_BEFORE_ROW)
        self.type("ctrl+a", "1 2 space p t", "Return")
        self.keyboard_back_on_the_page()
        held = self.saved_overrides()
        self.assertEqual(float(held.get("space-above", {}).get("value", "0")), 12, held)

        # Letters after Return type at the caret in the paragraph.
        self.type("q z")
        held = self.saved_overrides("qz")
        self.assertEqual(float(held.get("space-above", {}).get("value", "0")), 12, held)

        # A palette button leaves the keyboard with the page, the caret
        # where it was.
        surface = self.palette_surface()
        self.click(surface[0] + ALIGNMENT_X + ALIGNMENT_WIDTH * 1.5 / 4, surface[1] + ALIGNMENT_ROW)
        self.keyboard_back_on_the_page()
        self.type("w")
        held = self.saved_overrides("qzw")
        self.assertEqual(held.get("alignment", {}).get("value"), "center", held)

    def test_an_associated_character_style_chosen_by_keys_is_saved_with_the_paragraph(self):
        for _ in range(9):
            self.run_.key("Down")
        surface = self.palette_surface()
        # The pop-up opened by a click; below the none item, the sample's
        # one character style.
        menu = window.window_after(lambda: self.click(surface[0] + ASSOCIATED_STYLE_X, surface[1] + ASSOCIATED_STYLE_ROW),
                                   "the associated style pop-up's menu")
        self.type("Home", "Down", "Return")
        window.windows_gone([menu], "the pop-up's menu to close")
        self.keyboard_back_on_the_page()
        self.save()
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        paragraph = next(p for p in root.iter("p") if "".join(p.itertext()).startswith(PARAGRAPH))
        override = paragraph.get("over")
        self.assertTrue(override, "the paragraph has no attributes of its own")
        held = next(e for e in root.iter("paragraph-overrides") if e.get("ref") == override)
        associated = held.find("x-associated-character-style")
        self.assertIsNotNone(associated, ElementTree.tostring(held, encoding="unicode"))
        style = next(e for e in root.iter("character-style") if e.get("ref"))
        self.assertIn(style.get("ref"), ElementTree.tostring(associated, encoding="unicode"))

    def test_escape_in_a_field_gives_the_keys_back_to_the_page(self):
        for _ in range(9):
            self.run_.key("Down")
        surface = self.palette_surface()
        self.click_field(surface[0] + SPACE_BEFORE_X, surface[1] + SPACE_BEFORE_ROW)
        # Escape ends the editing as it stands; the letters after it reach
        # the page and the page alone.
        self.type("ctrl+a", "7", "Escape")
        self.keyboard_back_on_the_page()
        self.type("q j")
        self.saved_overrides("qj")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
