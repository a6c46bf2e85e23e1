#!/usr/bin/python3
"""The section palette beside a document window, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview. The palette starts hidden;
the Palettes menu, opened by its key, shows it. Three columns are typed
into its column count field; its stepper's lower arrow, pressed twice with
the pointer, goes down to one, and the undo key takes back the last press
alone. The saved package then holds two columns, and the words of the PDF
that File > Export > PDF writes stand in two columns. (Saving clears the
undo steps, so the package is read after the undo.)
"""
import os
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The column count field (from x 96, 42 wide) and the lower arrow of its
# stepper (from x 139, 13 wide), in the second row (22 high) from the
# surface's top.
COUNT_ROW, COUNT_X = 8 + 30 + 11, 96 + 21
COUNT_DOWN_ROW, COUNT_DOWN_X = 8 + 30 + 17, 139 + 6
# The Palettes menu: Toggle, Reset, then Character, Paragraph, List, Section.
SECTION_ITEM_DOWNS = 5


def whole_pdf(path):
    """Whether the file is there and ends as a PDF does: a writer still at
    it has not yet put its end mark."""
    try:
        with open(path, "rb") as f:
            f.seek(0, os.SEEK_END)
            f.seek(max(0, f.tell() - 1024))
            return b"%%EOF" in f.read()
    except FileNotFoundError:
        return False


class SectionPaletteTest(window.ManagedWindowTest, paragraph.PaletteHelpers, window.SampleWindowTest):

    def prepare_home(self, home):
        # The section palette alone in its window, hidden until asked for.
        window.palette_settings(home, visible=False, palette="section")

    def type(self, *keys):
        """Keys at a typist's pace; the program takes them in their order
        before any key or click that follows."""
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def open_menu_and_pick(self, key, *keys):
        """Opens the menu bar's menu by its key, presses the keys in it and
        waits for every window of the menu to go: a click sent while a
        pop-up still shows closes it and reaches nothing else."""
        shown = window.shown_windows()
        window.open_menu(key)
        menus = window.shown_windows() - shown
        self.type(*keys)
        window.windows_gone(menus, f"the menu of {key} to close")

    def save(self):
        def press():
            xdotool("windowactivate", "--sync", self.run_.window)
            xdotool("key", "--clearmodifiers", "ctrl+s")
        window.saved_by(self.document, press)

    def saved_column_counts(self):
        """The column counts the saved package gives its sections: their
        own overrides', else their section style's."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        counts = []
        for section in root.iter("section"):
            held = next((o for o in root.iter("section-overrides") if o.get("ref") == section.get("over")), None)
            own = held.find("column-count") if held is not None else None
            if own is None:
                style = next(s for s in root.iter("section-style") if s.get("ref") == section.get("style"))
                own = style.find(".//column-count")
            counts.append(int(own.get("value")))
        return counts

    def exported_pdf(self):
        """File > Export > PDF by its keys, into the test's folder: the path
        once the file is there whole."""
        path = os.path.join(self.dir, "exported.pdf")
        xdotool("windowactivate", "--sync", self.run_.window)
        window.open_menu("alt+f")
        window.window_after(lambda: self.type("x"), "the Export menu")
        self.type("d")
        dialog = window.wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Export as PDF$"],
            capture_output=True, text=True).stdout.split(), "the Export as PDF dialog")[-1]
        # Keys typed before the dialog has the keyboard go to the document.
        window.wait_for_keyboard(dialog, "the keyboard in the Export as PDF dialog")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "15", path)
        xdotool("key", "Return")
        window.wait_for(lambda: whole_pdf(path), "the exported PDF, whole")
        return path

    def columns_on_page(self, pdf, page=2):
        """The word boxes of the page left and right of its middle, and
        those that cross the middle."""
        out = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
                             check=True, capture_output=True, text=True).stdout
        middle = float(re.search(r'<page width="([\d.]+)"', out).group(1)) / 2
        words = paragraph.words_on_page(pdf, page)
        left = [w for w in words if w[3] < middle]
        right = [w for w in words if w[1] > middle]
        across = [w for w in words if w[1] < middle - 2 and w[3] > middle + 2]
        return left, right, across

    def test_two_columns_typed_into_the_palette_reach_the_saved_section_and_its_pages(self):
        self.assertEqual(self.saved_column_counts(), [1])
        self.assertFalse(self.run_.palettes, "the palette starts hidden")
        # The caret into the first paragraph of the body text.
        for _ in range(9):
            self.run_.key("Down")

        # Palettes menu by its key, down to Section, Return.
        xdotool("windowactivate", "--sync", self.run_.window)
        self.open_menu_and_pick("alt+p", *["Down"] * SECTION_ITEM_DOWNS, "Return")
        surface = self.palette_surface()

        # Three typed into the column count field.
        self.click(surface[0] + COUNT_X, surface[1] + COUNT_ROW)
        self.type("ctrl+a", "3", "Return")
        self.assertEqual(self.saved_column_counts(), [3])

        # Two presses on the stepper's lower arrow, each a step of its own:
        # the undo key takes back the second.
        surface = self.palette_surface()
        for _ in range(2):
            self.click(surface[0] + COUNT_DOWN_X, surface[1] + COUNT_DOWN_ROW)
        self.run_.key("ctrl+z")
        self.assertEqual(self.saved_column_counts(), [2])

        left, right, across = self.columns_on_page(self.exported_pdf())
        self.assertGreater(len(left), 20, "words in the left column")
        self.assertGreater(len(right), 5, "words in the right column: the table and its title")
        self.assertFalse(across, "no word crosses the gutter")
        # The first paragraph wraps at the column's width: across the page,
        # "holds" would follow "It" on the first line.
        words = left + right + across
        this, holds = (next(w for w in words if w[0] == word) for word in ("This", "holds"))
        self.assertGreater(holds[2], this[2] + 1, "the first line ends before the gutter")
        # The columns share their lines' heights: the right one is no block
        # set below the left one.
        self.assertLess(min(w[2] for w in right), max(w[2] for w in left))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, paragraph.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
