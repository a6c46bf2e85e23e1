#!/usr/bin/python3
"""The character attributes popover in tarsin's window under a real X server,
as a person uses it: the word of a table's first cell selected by Shift and
the arrow keys, the table palette's character attributes button pressed,
the popover's underline pop-up opened by the pointer and its next item
taken by the arrow key and Return, the popover closed by Escape. The keys
go back to the page (a letter typed after the word lands there), and the
saved package underlines that cell's text alone. The next cell's word
underlined the same way, Control+Z takes that change back in one step: the
package saved then is the one saved before it (a save clears the undo
history, so the undo follows the second change).

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import unittest
import zipfile
from xml.etree import ElementTree

import docx

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

ROWS = [("alpha", "beta"), ("gamma", "delta")]
# The table palette's surface (2 points in from the left and up from the
# bottom of a palette window of one heap), and on it the character
# attributes button's field (the eleventh row, from x 8; its icon takes the
# first 32 points).
SURFACE_HEIGHT, SURFACE_INSET = 358, 2
BUTTON_X, BUTTON_ROW = 8 + 32 + 60, 8 + 10 * 30 + 11
# The popover: the inspector (235 by 358) over a row of the variation and
# language pop-ups (30) and the style pane (56), in a frame of 10 a side.
POPOVER_SIZE = (235 + 20, 358 + 30 + 56 + 20)
# The underline pop-up: the inspector's fourth row (rows of 22 and a gap
# of 1 from 8 down), from x 8.
UNDERLINE_X, UNDERLINE_Y = 10 + 8 + 60, 10 + 8 + 3 * 23 + 11


def name(element):
    return element.tag.rsplit("}", 1)[-1]


class CharacterPopoverTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"

    def open_table(self):
        """A document of a line, the table and a line, the table palette
        shown beside it."""
        path = os.path.join(self.dir, "words.docx")
        document = docx.Document()
        document.add_paragraph("Before")
        table = document.add_table(rows=len(ROWS), cols=len(ROWS[0]))
        for y, row in enumerate(ROWS):
            for x, text in enumerate(row):
                table.cell(y, x).text = text
        document.add_paragraph("After")
        document.save(path)
        home = os.path.join(self.dir, "home")
        window.palette_settings(home, visible=True, palette="table")
        return Tarsin(path, home)

    def palette_surface(self, run):
        """The screen point of the palette surface's top left corner, the
        palette in front."""
        palettes = window.wait_for(lambda: sorted(run.palettes), "a palette window beside the document")
        window.raise_window(palettes[0])
        out = xdotool("getwindowgeometry", "--shell", palettes[0])
        g = dict(line.split("=") for line in out.split())
        x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        # The palette follows the selection: used once it stands still.
        window.still_region((x, y, x + w, y + h))
        return x + SURFACE_INSET, y + h - SURFACE_INSET - SURFACE_HEIGHT

    def underlined_cells(self, path):
        """The texts of the package's cells whose characters are underlined.
        A run names its overrides, which the package writes once for all
        the runs that share them."""
        with zipfile.ZipFile(path) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        underlining = {e.attrib["ref"] for e in root.iter() if name(e) == "character-overrides" and "ref" in e.attrib
                       and any(name(line) == "line-type" and line.attrib.get("value", "none") != "none"
                               for line in e)}
        underlined, texts = set(), set()
        for cell in (e for e in root.iter() if name(e) == "cell"):
            contents = [child for child in cell if name(child) == "contents"]
            if not contents:
                continue
            text = "".join(contents[0].itertext()).strip()
            texts.add(text)
            if any(name(run) == "c" and run.attrib.get("over") in underlining for run in contents[0].iter()):
                underlined.add(text)
        return underlined, texts

    def select_letters(self, count):
        # Keys to the window that has the keyboard, taken in their order.
        for _ in range(count):
            xdotool("key", "--clearmodifiers", "shift+Right")

    def underline_in_popover(self, run):
        """The palette's character attributes button pressed, the
        popover's underline pop-up opened by the pointer, its next item
        taken by the arrow key and Return, the popover closed by Escape."""
        surface = self.palette_surface(run)
        xdotool("mousemove", str(surface[0] + BUTTON_X), str(surface[1] + BUTTON_ROW))
        xdotool("click", "1")
        popover = window.window_of_size(run, POPOVER_SIZE)
        self.assertIsNotNone(popover, "the character attributes popover did not open")
        # Its pop-up is clicked once the popover has drawn it.
        window.still_region((popover[0], popover[1], popover[0] + POPOVER_SIZE[0], popover[1] + POPOVER_SIZE[1]))
        xdotool("mousemove", str(popover[0] + UNDERLINE_X), str(popover[1] + UNDERLINE_Y))
        menu = window.window_after(lambda: xdotool("click", "1"), "the underline pop-up's menu")
        xdotool("key", "Down", "Return")
        window.windows_gone([menu], "the underline pop-up's menu to close")
        xdotool("key", "Escape")
        self.assertTrue(window.window_of_size_gone(run, POPOVER_SIZE), "the popover stayed open")

    def test_a_popover_change_underlines_the_selected_word_alone_and_one_undo_takes_a_change_back(self):
        run = self.open_table()
        try:
            original = os.path.join(self.dir, "before.tarsin")
            window.WindowTest.save_as(self, run, original)
            self.assertEqual(self.underlined_cells(original), (set(), {"alpha", "beta", "gamma", "delta"}))
            # The caret to the start of "alpha", then its five letters.
            run.key("ctrl+Home")
            run.key("Down")
            self.select_letters(len("alpha"))
            self.underline_in_popover(run)
            # The keys are the page's again: the caret to the word's end,
            # a letter after it.
            xdotool("key", "--clearmodifiers", "Right")
            xdotool("type", "Z")
            changed = os.path.join(self.dir, "after.tarsin")
            window.WindowTest.save_as(self, run, changed)
            self.assertEqual(self.underlined_cells(changed), ({"alphaZ"}, {"alphaZ", "beta", "gamma", "delta"}))

            # On into the next cell, "beta" underlined the same way, then
            # Control+Z: one step takes it back to the package saved.
            xdotool("key", "--clearmodifiers", "Right")
            self.select_letters(len("beta"))
            self.underline_in_popover(run)
            run.key("ctrl+z")
            undone = os.path.join(self.dir, "undone.tarsin")
            window.WindowTest.save_as(self, run, undone)
            self.assertEqual(self.underlined_cells(undone), ({"alphaZ"}, {"alphaZ", "beta", "gamma", "delta"}))
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
